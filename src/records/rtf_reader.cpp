// Reads RTF from any word processor into a QTextDocument.
#include "core/windows1252.h"
#include "records/rich_text_codec.h"
#include "records/rtf_control_words.h"
#include "records/rtf_document_builder.h"
#include "records/rtf_format.h"
#include "records/rtf_lexer.h"

#include <QColor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace symptora {

namespace {

using namespace rtf;

// Word documents rarely nest deeper than a few dozen groups; deeper groups are skipped whole.
constexpr size_t kMaxGroupDepth = 200;
// Also the upper bound for the placeholder characters in a level's text: codes 0 to 8 each name a
// level.
constexpr int kMaxListLevels = 9;
constexpr int kMaxUnicodeSkip = 16;
// Entries past this count are dropped in commitColor(), and an index that points at one yields no
// colour.
constexpr size_t kMaxColors = 4096;

// Decides in characters() where text goes. A nested group inherits the value, so plain text inside
// a font table group, for example, still counts as part of the table. Values that characters()
// doesn't name drop their text.
enum class Destination {
    Text,
    FontTable,
    ColorTable,
    Marker,       // \pntext, \listtext: the printed marker of a list item
    Numbering,    // \pn: old-style list properties of the paragraph
    NumberBefore, // \pntxtb
    NumberAfter,  // \pntxta
    ListTable,
    ListLevel,
    LevelText,
    ListOverrideTable,
    Alternates, // \upr: an 8-bit form followed by a Unicode form (\ud), only the latter is read
};

// The complete key of the format cache in charFormat(): the defaulted comparison covers every
// field, so an attribute added here takes part in it without further work.
struct CharState {
    int font = -1;
    int halfPoints = 0; // 0: the document's default size
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int foreground = 0;
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;

    friend bool operator==(const CharState&, const CharState&) = default;
};

// Copied whole when a group opens and discarded when it closes, which is how RTF limits formatting
// to its group. What must outlive a group is handed to the parent in endGroup() or kept in a
// member of Reader.
struct GroupState {
    Destination destination = Destination::Text;
    Destination beforeAlternates = Destination::Text;
    CharState chars;
    ParagraphProperties paragraph;
    // The number given by \ls; 0 means that the paragraph names no list of this kind.
    int listOverride = 0;
    int listLevel = -1; // -1: not stated
    int unicodeSkip = 1;
};

struct FontEntry {
    QString family;
    bool fixedPitch = false;
};

// A level as the list table states it, kept raw and turned into a ListShape when a paragraph uses
// it.
struct ListLevelDefinition {
    int numberFormat = 0;
    QString text; // \leveltext: a length, the text with level placeholders, ';'
};

enum class NumberingKind { None, Bullet, Numbered, Continue };

// Keeps later arithmetic on indents and spacing within a known range, whatever number the input
// states.
int boundedTwips(const Token& token) {
    return std::clamp(token.parameter, -kMaxTwips, kMaxTwips);
}

// A toggle word without a number switches on: \b and \b1 are on, \b0 is off.
bool isOn(const Token& token) {
    return !token.hasParameter || token.parameter != 0;
}

QChar decodedByte(unsigned char byte) {
    return fromWindows1252(QByteArray(1, static_cast<char>(byte))).at(0);
}

// Turns a raw level into a list style with the text before and after the number. Take a text of
// the characters 3, '(', 0, ')' and ';': the leading 3 selects "(", placeholder 0 and ")", which
// gives the prefix "(" and the suffix ")". An unsupported number format gives no shape.
std::optional<ListShape> shapeForLevel(const ListLevelDefinition& level) {
    const auto style = styleForNumberFormat(level.numberFormat);
    if (!style) {
        return std::nullopt;
    }
    QString content;
    if (!level.text.isEmpty()) {
        // The first character is the length, so the closing ';' falls away here. mid() stops at
        // the end of the string if the length overshoots.
        content = level.text.mid(1, level.text.at(0).unicode());
    }
    // For bullets the text is the glyph itself, which picks the bullet style; there is no prefix
    // or suffix.
    if (isBulletStyle(*style)) {
        return ListShape{bulletStyleFor(content), {}, {}};
    }
    // Placeholders \'00 to \'08 stand for the numbers of the levels.
    const auto isPlaceholder = [](QChar c) { return c.unicode() < kMaxListLevels; };
    // Only what lies before the first and after the last placeholder is kept. A text such as
    // "1.2." with two placeholders yields an empty prefix and the suffix "."; the dot between the
    // numbers is lost.
    const auto first = std::find_if(content.cbegin(), content.cend(), isPlaceholder);
    if (first == content.cend()) {
        return ListShape{*style, {}, {}};
    }
    // base() of a reverse iterator points one past the element found, which is exactly where the
    // suffix begins.
    const auto last = std::find_if(content.crbegin(), content.crend(), isPlaceholder).base();
    return ListShape{*style, cleanText(QString(content.cbegin(), first - content.cbegin())),
                     cleanText(QString(last, content.cend() - last))};
}

// Drives the lexer and keeps one GroupState per open group. Control words change the top state or
// fill the font, colour and list tables; characters() sends text to whatever the current
// destination collects; finished text and paragraphs go to builder_. The tables belong to the
// whole document and are not undone when a group closes.
class Reader {
public:
    explicit Reader(QTextDocument& document) : builder_(document) {}

    void read(QByteArrayView rtf, const ReadProgress& progress);

private:
    GroupState& state() { return stack_.back(); }
    const GroupState& state() const { return stack_.back(); }

    void startGroup();
    void endGroup();
    void skipGroup();
    void controlWord(const Token& token, bool optional);
    void controlSymbol(char symbol);
    void characters(const QString& text);
    void endParagraph();

    void commitFont();
    void commitColor();
    std::optional<QColor> color(int index) const;
    QTextCharFormat charFormat();
    ParagraphProperties paragraphProperties() const;
    std::optional<ListShape> numberingShape() const;

    // Receives text, marker text and paragraph ends in reading order; finish() is called once,
    // after the last token.
    DocumentBuilder builder_;
    std::vector<GroupState> stack_;
    // Number of open groups being skipped. While it is above 0, read() only counts group marks and
    // stack_ stays as it was.
    int skipDepth_ = 0;
    // Set by \* and consumed by the very next token, whatever its kind.
    bool optionalPending_ = false;
    int charsToSkip_ = 0;
    bool finished_ = false;

    int defaultFont_ = -1;
    std::map<int, FontEntry> fonts_;
    // The number of the font being defined; empty between entries, when names in the font table
    // are ignored.
    std::optional<int> fontInDefinition_;
    FontEntry fontEntry_;

    // The position is the colour index. An entry without components holds no value and stands for
    // the automatic colour.
    std::vector<std::optional<QColor>> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorHasComponent_ = false;

    // This and the next three members describe the \pn group read last; \pn resets them all, and
    // endGroup() turns them into the paragraph's list.
    NumberingKind numberingKind_ = NumberingKind::None;
    std::optional<QTextListFormat::Style> numberingStyle_;
    QString numberingBefore_;
    QString numberingAfter_;

    // Levels of the \list being read; they move to lists_ when its group closes, provided that a
    // \listid was seen.
    std::vector<ListLevelDefinition> listInDefinition_;
    // Index into listInDefinition_, or -1 when no level is open or the level was one too many, so
    // that its contents are dropped.
    int levelInDefinition_ = -1;
    std::optional<int> listId_;
    std::map<int, std::vector<ListLevelDefinition>> lists_;
    // Maps the number used by \ls to a list id, which is the key of lists_.
    std::map<int, int> listOverrides_;
    int overrideListId_ = 0;

    std::optional<CharState> cachedState_;
    QTextCharFormat cachedFormat_;
};

// Processes the input in one pass. Each token first passes the checks for skipped groups and for
// text outside the document's group, and only then acts on the state.
void Reader::read(QByteArrayView rtf, const ReadProgress& progress) {
    constexpr qsizetype kProgressStep = 64 * 1024;
    qsizetype nextReport = kProgressStep;
    Lexer lexer(rtf);
    for (Token token = lexer.next(); token.kind != Token::Kind::End && !finished_;
         token = lexer.next()) {
        if (progress && lexer.position() >= nextReport) {
            progress(lexer.position(), rtf.size());
            // Counted from the actual position, so a single token longer than the step causes one
            // report and not several in a row.
            nextReport = lexer.position() + kProgressStep;
        }
        if (skipDepth_ > 0) {
            if (token.kind == Token::Kind::GroupStart) {
                ++skipDepth_;
            } else if (token.kind == Token::Kind::GroupEnd) {
                --skipDepth_;
            }
            continue;
        }
        // Nothing counts until the first group opens. That group starts from a default state, as
        // there is no parent to copy.
        if (stack_.empty()) {
            if (token.kind == Token::Kind::GroupStart) {
                stack_.emplace_back();
            }
            continue;
        }
        // Cleared before the token is handled, so that {\*\pn reaches controlWord() as optional
        // while the words after it do not.
        const bool optional = std::exchange(optionalPending_, false);
        switch (token.kind) {
        case Token::Kind::GroupStart:
            charsToSkip_ = 0;
            startGroup();
            break;
        case Token::Kind::GroupEnd:
            charsToSkip_ = 0;
            endGroup();
            break;
        case Token::Kind::ControlWord:
            charsToSkip_ = 0;
            controlWord(token, optional);
            break;
        case Token::Kind::ControlSymbol:
            // An escaped symbol or byte counts as one fallback character.
            if (charsToSkip_ > 0) {
                --charsToSkip_;
            } else {
                controlSymbol(token.symbol);
            }
            break;
        case Token::Kind::EscapedByte:
            if (charsToSkip_ > 0) {
                --charsToSkip_;
            } else {
                characters(QString(decodedByte(token.byte)));
            }
            break;
        case Token::Kind::Text: {
            const qsizetype skipped = std::min<qsizetype>(charsToSkip_, token.text.size());
            charsToSkip_ -= static_cast<int>(skipped);
            if (skipped < token.text.size()) {
                characters(fromWindows1252(token.text.sliced(skipped).toByteArray()));
            }
            break;
        }
        // Binary data is dropped. End cannot arrive here, as the loop condition stops on it; the
        // case only completes the switch.
        case Token::Kind::Binary:
        case Token::Kind::End:
            charsToSkip_ = 0;
            break;
        }
    }
    // Skipped when no group ever opened, since state() needs a non-empty stack. In input that
    // breaks off early, the innermost open group supplies the last formats.
    if (!stack_.empty()) {
        builder_.finish(paragraphProperties(), charFormat());
    }
}

void Reader::startGroup() {
    if (stack_.size() >= kMaxGroupDepth) {
        // The group is counted but never pushed, so its closing mark is consumed by the skip in
        // read() and the stack stays balanced.
        skipDepth_ = 1;
        return;
    }
    // The standard has push_back cope with a reference into the same vector, even when it must
    // reallocate.
    stack_.push_back(stack_.back());
}

void Reader::endGroup() {
    // The last state stays on the stack, because read() still takes the final paragraph and
    // character formats from it.
    if (stack_.size() == 1) {
        finished_ = true; // the document's own group: what follows is not RTF
        return;
    }
    // Moved out before the pop, which destroys the element; the parent is looked up only
    // afterwards.
    const GroupState closing = std::move(stack_.back());
    stack_.pop_back();
    GroupState& parent = state();
    switch (closing.destination) {
    case Destination::FontTable:
        // Stores an entry whose ';' is missing. After a ';' nothing is pending any more and the
        // call has no effect.
        commitFont();
        break;
    case Destination::Numbering:
        // A \pn group states properties of the paragraph around it.
        if (parent.destination != Destination::Numbering) {
            // Done once, for the outermost \pn group: an inner group that inherited the
            // destination has a parent that is still Numbering. An empty shape removes a list set
            // earlier.
            parent.paragraph.list = numberingShape();
        }
        break;
    case Destination::ListTable:
        // The closing \list group inherited ListTable from the table around it, so both
        // destinations match. Resetting the id keeps a later closing group from storing the same
        // levels again.
        if (parent.destination == Destination::ListTable && listId_) {
            lists_[*listId_] = listInDefinition_;
            listId_.reset();
        }
        break;
    default:
        break;
    }
}

// Drops the group in which the current word stands. It was pushed already, so it is popped here,
// and a depth of 1 waits for its closing mark. The document's own group is never dropped; there
// the word is simply ignored.
void Reader::skipGroup() {
    if (stack_.size() > 1) {
        stack_.pop_back();
        skipDepth_ = 1;
    }
}

void Reader::controlWord(const Token& token, bool optional) {
    const WordInfo info = lookupWord(token.text);
    // Refers to the top of stack_ and dangles once skipGroup() has popped it, so no code may use
    // it after such a call.
    GroupState& s = state();
    // \* permits ignoring a whole group whose word is not known. An unknown word without \* is
    // itself ignored, but the text of its group is still read.
    if (optional && !isKnownOptional(info.word)) {
        skipGroup();
        return;
    }
    if (s.destination == Destination::Alternates && isDestination(info.word) &&
        info.word != Word::Ud) {
        skipGroup();
        return;
    }
    const int p = token.parameter;
    switch (info.word) {
    case Word::Unknown:
        break;
    case Word::FontTable:
        s.destination = Destination::FontTable;
        break;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        // A new table counts its indices from 0 again.
        colors_.clear();
        colorHasComponent_ = false;
        break;
    case Word::PnText:
    case Word::ListText:
        s.destination = Destination::Marker;
        break;
    case Word::Pn:
        s.destination = Destination::Numbering;
        // Clears what an earlier paragraph's \pn group left behind, or its prefix would be
        // extended by this one's.
        numberingKind_ = NumberingKind::None;
        numberingStyle_.reset();
        numberingBefore_.clear();
        numberingAfter_.clear();
        break;
    case Word::PnTextBefore:
    case Word::PnTextAfter:
        // These words mean something only directly inside \pn; anywhere else their text must not
        // reach the document.
        if (s.destination == Destination::Numbering) {
            s.destination = info.word == Word::PnTextBefore ? Destination::NumberBefore
                                                            : Destination::NumberAfter;
        } else {
            skipGroup();
        }
        break;
    case Word::ListTable:
        s.destination = Destination::ListTable;
        break;
    case Word::List:
        if (s.destination == Destination::ListTable) {
            listInDefinition_.clear();
            levelInDefinition_ = -1;
            listId_.reset();
        }
        break;
    case Word::ListLevel:
        if (s.destination == Destination::ListTable) {
            s.destination = Destination::ListLevel;
            // A tenth level gets index -1, which makes the later checks drop its format and text
            // instead of altering the ninth.
            if (listInDefinition_.size() < kMaxListLevels) {
                listInDefinition_.emplace_back();
                levelInDefinition_ = static_cast<int>(listInDefinition_.size()) - 1;
            } else {
                levelInDefinition_ = -1;
            }
        }
        break;
    case Word::LevelText:
        if (s.destination == Destination::ListLevel) {
            s.destination = Destination::LevelText;
        } else {
            skipGroup();
        }
        break;
    case Word::ListOverrideTable:
        s.destination = Destination::ListOverrideTable;
        break;
    case Word::ListOverride:
        // Keeps the id of the previous override from leaking into one that states none.
        overrideListId_ = 0;
        break;
    case Word::Upr:
        s.beforeAlternates = s.destination;
        s.destination = Destination::Alternates;
        break;
    case Word::Ud:
        if (s.destination == Destination::Alternates) {
            s.destination = s.beforeAlternates;
        }
        break;
    case Word::Skip:
        skipGroup();
        break;
    case Word::DefaultFont:
        defaultFont_ = p;
        // Also applies to the current group, so that text before any \f or \plain uses the default
        // font.
        s.chars.font = p;
        break;
    case Word::Font:
        if (s.destination == Destination::FontTable) {
            // A new number ends the previous entry, which covers tables that list fonts without
            // groups or separators.
            commitFont();
            fontInDefinition_ = p;
        } else {
            s.chars.font = p;
        }
        break;
    case Word::FontPitch:
        fontEntry_.fixedPitch = p == 1;
        break;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        if (s.destination == Destination::ColorTable) {
            // Values outside a colour component's range are pulled to its ends: 300 becomes 255
            // and -5 becomes 0.
            const int value = std::clamp(p, 0, 255);
            (info.word == Word::Red ? red_ : info.word == Word::Green ? green_ : blue_) = value;
            colorHasComponent_ = true;
        }
        break;
    case Word::ListId:
        if (s.destination == Destination::ListTable) {
            listId_ = p;
        } else if (s.destination == Destination::ListOverrideTable) {
            overrideListId_ = p;
        }
        break;
    case Word::LevelNumberFormat:
        if (s.destination == Destination::ListLevel && levelInDefinition_ >= 0 &&
            static_cast<size_t>(levelInDefinition_) < listInDefinition_.size()) {
            listInDefinition_[levelInDefinition_].numberFormat = p;
        }
        break;
    case Word::Plain:
        s.chars = CharState{};
        // \plain goes back to the font given by \deff, not to the -1 of a fresh state.
        s.chars.font = defaultFont_;
        break;
    case Word::FontSize:
        // A size of 0 or less selects the document's default size; other sizes are held to the
        // supported range.
        s.chars.halfPoints = p > 0 ? std::clamp(p, kMinHalfPoints, kMaxHalfPoints) : 0;
        break;
    case Word::Bold:
        s.chars.bold = isOn(token);
        break;
    case Word::Italic:
        s.chars.italic = isOn(token);
        break;
    case Word::Strike:
        s.chars.strike = isOn(token);
        break;
    case Word::Hidden:
        s.chars.hidden = isOn(token);
        break;
    case Word::Underline:
    case Word::UnderlineOther:
        s.chars.underline =
            isOn(token) ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineNone:
        s.chars.underline = QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDotted:
        s.chars.underline = isOn(token) ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDash:
        s.chars.underline =
            isOn(token) ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDashDot:
        s.chars.underline =
            isOn(token) ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDashDotDot:
        s.chars.underline =
            isOn(token) ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineWave:
        s.chars.underline =
            isOn(token) ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Word::Foreground:
        s.chars.foreground = p;
        break;
    case Word::Background:
        s.chars.background = p;
        break;
    case Word::Superscript:
        s.chars.vertical =
            isOn(token) ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
        break;
    case Word::Subscript:
        s.chars.vertical =
            isOn(token) ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
        break;
    case Word::NoSuperSub:
        s.chars.vertical = QTextCharFormat::AlignNormal;
        break;
    case Word::Pard:
        // Resets the paragraph and its list reference, but not the character attributes, which
        // \plain resets.
        s.paragraph = ParagraphProperties{};
        s.listOverride = 0;
        s.listLevel = -1;
        break;
    case Word::AlignLeft:
        s.paragraph.alignment = Qt::AlignLeft;
        break;
    case Word::AlignCenter:
        s.paragraph.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignRight:
        s.paragraph.alignment = Qt::AlignRight;
        break;
    case Word::AlignJustify:
        s.paragraph.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        s.paragraph.leftIndent = boundedTwips(token);
        break;
    case Word::RightIndent:
        s.paragraph.rightIndent = boundedTwips(token);
        break;
    case Word::FirstIndent:
        s.paragraph.firstLineIndent = boundedTwips(token);
        break;
    case Word::SpaceBefore:
        s.paragraph.spaceBefore = boundedTwips(token);
        break;
    case Word::SpaceAfter:
        s.paragraph.spaceAfter = boundedTwips(token);
        break;
    case Word::ListOverrideIndex:
        if (s.destination == Destination::ListOverrideTable) {
            // In the override table \ls ends the lookup chain: \listid5 followed by \ls1 stores 1
            // -> 5. So \listid has to come first. Elsewhere \ls makes the paragraph use that
            // entry.
            listOverrides_[p] = overrideListId_;
        } else {
            s.listOverride = p;
        }
        break;
    case Word::ListLevelIndex:
        s.listLevel = std::clamp(p, 0, kMaxListIndent - 1);
        break;
    case Word::PnBullet:
        numberingKind_ = NumberingKind::Bullet;
        break;
    case Word::PnNumbered:
        numberingKind_ = NumberingKind::Numbered;
        break;
    case Word::PnContinue:
        numberingKind_ = NumberingKind::Continue;
        break;
    case Word::PnNumberStyle:
        numberingStyle_ = styleForPnWord(token.text);
        break;
    case Word::Par:
        // A \par inside a table, marker or other collected text must not break the document's
        // paragraph.
        if (s.destination == Destination::Text) {
            endParagraph();
        }
        break;
    case Word::Line:
        // Goes through characters() like ordinary text, so hidden runs and other destinations are
        // respected.
        characters(QString(QChar(QChar::LineSeparator)));
        break;
    case Word::Tab:
        characters(QStringLiteral("\t"));
        break;
    case Word::Character:
        characters(QString(QChar(info.character)));
        break;
    case Word::Unicode:
        if (token.hasParameter) {
            const int code = p < 0 ? p + 0x10000 : p;
            if (code >= 0 && code <= 0xFFFF) {
                characters(QString(QChar(static_cast<char16_t>(code))));
            }
            // Set even if the code was out of range and gave no character, because the fallback
            // text follows all the same.
            charsToSkip_ = s.unicodeSkip;
        }
        break;
    case Word::UnicodeSkip:
        s.unicodeSkip = std::clamp(p, 0, kMaxUnicodeSkip);
        break;
    }
}

void Reader::controlSymbol(char symbol) {
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        characters(QString(QChar(char16_t(symbol))));
        break;
    case '~':
        characters(QString(QChar(char16_t(0x00A0))));
        break;
    case '-':
        characters(QString(QChar(char16_t(0x00AD))));
        break;
    case '_':
        characters(QString(QChar(char16_t(0x2011))));
        break;
    case '*':
        // Only notes the mark; the next token decides whether its group is read.
        optionalPending_ = true;
        break;
    // A backslash before a line feed is another way to write \par.
    case '\n':
        if (state().destination == Destination::Text) {
            endParagraph();
        }
        break;
    default:
        break;
    }
}

void Reader::characters(const QString& text) {
    GroupState& s = state();
    switch (s.destination) {
    case Destination::Text:
        // Hidden text is left out of the document, not inserted with a hidden format.
        if (!s.chars.hidden) {
            builder_.appendText(text, charFormat());
        }
        break;
    case Destination::FontTable:
        // A name may arrive in several pieces, as runs and escaped bytes, so it is gathered until
        // the ';'. What follows is ignored until the next \f.
        for (const QChar c : text) {
            if (c == u';') {
                commitFont();
            } else if (fontInDefinition_) {
                fontEntry_.family.append(c);
            }
        }
        break;
    case Destination::ColorTable:
        for (const QChar c : text) {
            // The components arrive as control words; only the separators matter in the text.
            if (c == u';') {
                commitColor();
            }
        }
        break;
    case Destination::Marker:
        builder_.appendMarker(text);
        break;
    case Destination::NumberBefore:
        numberingBefore_.append(text);
        break;
    case Destination::NumberAfter:
        numberingAfter_.append(text);
        break;
    case Destination::LevelText:
        // Appends piece by piece, since the length and the placeholders usually come as escaped
        // bytes between runs of text.
        if (levelInDefinition_ >= 0 &&
            static_cast<size_t>(levelInDefinition_) < listInDefinition_.size()) {
            listInDefinition_[levelInDefinition_].text.append(text);
        }
        break;
    default:
        break;
    }
}

void Reader::endParagraph() {
    builder_.endParagraph(paragraphProperties(), charFormat());
}

// Stores the pending entry, if a number is known, and always clears the work fields for the next
// one. A later entry with the same number replaces the earlier one.
void Reader::commitFont() {
    if (fontInDefinition_) {
        fontEntry_.family = cleanText(fontEntry_.family).trimmed();
        fonts_[*fontInDefinition_] = fontEntry_;
    }
    fontInDefinition_.reset();
    fontEntry_ = FontEntry{};
}

void Reader::commitColor() {
    if (colors_.size() < kMaxColors) {
        // In a table that reads ;\red255\green0\blue0; the first ';' adds an entry without a
        // colour at index 0 and the second adds red at index 1.
        colors_.push_back(colorHasComponent_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                             : std::nullopt);
    }
    red_ = green_ = blue_ = 0;
    colorHasComponent_ = false;
}

std::optional<QColor> Reader::color(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= colors_.size()) {
        return std::nullopt;
    }
    return colors_[index];
}

// Builds the format for the current state and keeps the last one, as neighbouring runs often share
// it. The key holds no table contents, so this relies on the font and colour tables coming before
// the text, as RTF puts them in its header.
QTextCharFormat Reader::charFormat() {
    const CharState& chars = state().chars;
    // An empty optional equals no state, so the first call always builds.
    if (cachedState_ == chars) {
        return cachedFormat_;
    }
    QTextCharFormat format;
    if (const auto font = fonts_.find(chars.font); font != fonts_.end()) {
        if (!font->second.family.isEmpty()) {
            format.setFontFamilies({font->second.family});
        }
        if (font->second.fixedPitch) {
            format.setFontFixedPitch(true);
        }
    }
    if (chars.halfPoints > 0) {
        // Half-points keep halves exact: 23 becomes 11.5 points.
        format.setFontPointSize(chars.halfPoints / 2.0);
    }
    if (chars.bold) {
        format.setFontWeight(QFont::Bold);
    }
    if (chars.italic) {
        format.setFontItalic(true);
    }
    if (chars.underline != QTextCharFormat::NoUnderline) {
        format.setUnderlineStyle(chars.underline);
    }
    if (chars.strike) {
        format.setFontStrikeOut(true);
    }
    // Unlike the background, index 0 counts here if the table gives it components; normally it has
    // none and no colour is set.
    if (const auto foreground = color(chars.foreground)) {
        format.setForeground(*foreground);
    }
    // Background index 0 means "none" whatever the table holds there.
    if (const auto background = color(chars.background); background && chars.background > 0) {
        format.setBackground(*background);
    }
    if (chars.vertical != QTextCharFormat::AlignNormal) {
        format.setVerticalAlignment(chars.vertical);
    }
    cachedState_ = chars;
    cachedFormat_ = format;
    return format;
}

// Combines the direct properties with the list that \ls names. If that lookup succeeds, its result
// replaces whatever a \pn group had set.
ParagraphProperties Reader::paragraphProperties() const {
    const GroupState& s = state();
    ParagraphProperties properties = s.paragraph;
    properties.listLevel = s.listLevel;
    if (s.listOverride != 0) {
        // Word's lists: the paragraph names an override, the override a list, the list its
        // levels. An unknown name leaves the paragraph as it is, marker text included.
        if (const auto override = listOverrides_.find(s.listOverride);
            override != listOverrides_.end()) {
            if (const auto list = lists_.find(override->second); list != lists_.end()) {
                const auto& levels = list->second;
                if (!levels.empty()) {
                    // An unstated level (-1) counts as the first, and one past the end as the
                    // last: \ilvl5 in a list of three levels uses index 2.
                    const size_t level =
                        std::min<size_t>(std::max(s.listLevel, 0), levels.size() - 1);
                    properties.list = shapeForLevel(levels[level]);
                }
            }
        }
    }
    return properties;
}

std::optional<ListShape> Reader::numberingShape() const {
    switch (numberingKind_) {
    case NumberingKind::Bullet:
        return ListShape{bulletStyleFor(numberingBefore_), {}, {}};
    case NumberingKind::Numbered:
        // Numbered lists without a style word of their own fall back to decimal numbers.
        return ListShape{numberingStyle_.value_or(QTextListFormat::ListDecimal),
                         cleanText(numberingBefore_), cleanText(numberingAfter_)};
    case NumberingKind::None:
        // A number style alone, without a word for the kind of list, is enough to make the
        // paragraph numbered.
        if (numberingStyle_) {
            return ListShape{*numberingStyle_, cleanText(numberingBefore_),
                             cleanText(numberingAfter_)};
        }
        return std::nullopt;
    case NumberingKind::Continue:
        return std::nullopt;
    }
    return std::nullopt;
}

// Accepts blanks and line ends before the signature. start never exceeds the size, so slicing also
// works for empty or blank input.
bool looksLikeRtf(const QByteArray& bytes) {
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                    bytes[start] == '\r' || bytes[start] == '\n')) {
        ++start;
    }
    return QByteArrayView(bytes).sliced(start).startsWith("{\\rtf");
}

// Each line longer than kMostParagraphCharacters broken into lines of that length at most.
QString withBoundedLines(const QString& text) {
    QString bounded;
    bounded.reserve(text.size() + text.size() / kMostParagraphCharacters);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            lineLength = 0;
        } else if (lineLength >= kMostParagraphCharacters && !c.isLowSurrogate()) {
            bounded.append(u'\n');
            lineLength = 0;
        }
        bounded.append(c);
        if (c != u'\n') {
            ++lineLength;
        }
    }
    return bounded;
}

} // namespace

// Replaces the document's contents, from RTF if the bytes begin like it and otherwise as
// Windows-1252 plain text.
void Open_RichEdit(QTextDocument& RichEdit, const QByteArray& rtfString,
                   const ReadProgress& progress) {
    const bool undoRedo = RichEdit.isUndoRedoEnabled();
    // Loading should not become an undoable step. Switching undo off also clears the existing undo
    // stack, and the former setting returns at the end.
    RichEdit.setUndoRedoEnabled(false);
    if (looksLikeRtf(rtfString)) {
        RichEdit.clear();
        Reader reader(RichEdit);
        reader.read(rtfString, progress);
    } else {
        QString text = fromWindows1252(rtfString);
        // Pairs are replaced first; the other way round, each "\r\n" would turn into two line
        // breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        RichEdit.setPlainText(withBoundedLines(text));
    }
    RichEdit.setUndoRedoEnabled(undoRedo);
}

} // namespace symptora
