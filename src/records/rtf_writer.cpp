// Writes a QTextDocument as RTF in the manner of the platform's rich-text editor.
#include "core/windows1252.h"
#include "records/rich_text_codec.h"
#include "records/rtf_format.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace symptora {

namespace {

using namespace rtf;

// A quarter of an inch, as an inch has 1440 twips: how far a list marker hangs to the left of its
// text.
constexpr int kBulletHangingTwips = 360;

// An RTF byte stream that knows when a control word still needs its delimiting space.
class RtfOut {
public:
    void word(const char* name) {
        out_.append('\\').append(name);
        // The space is not written yet, because only the next output shows whether one is needed.
        delimit_ = true;
    }
    void word(const char* name, int value) {
        word(name);
        out_.append(QByteArray::number(value));
    }
    void open() { raw("{"); }
    void close() { raw("}"); }
    void newline() { raw("\r\n"); }
    void escapedByte(unsigned char byte) {
        raw("\\'");
        // Always two digits, as \' takes exactly two: 9 is written as "09".
        out_.append(QByteArray::number(byte, 16).rightJustified(2, '0'));
    }
    void plain(char c) {
        // Only what could extend the control word, or a space it would swallow, needs one.
        const bool extendsWord = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                 (c >= '0' && c <= '9') || c == '-' || c == ' ';
        // After \f0 an "A" needs the space, giving "\f0 A", while ";" can follow directly. A real
        // space needs one too, or the reader would take it for the delimiter.
        if (delimit_ && extendsWord) {
            out_.append(' ');
        }
        delimit_ = false;
        out_.append(c);
    }
    void text(const QString& text);
    // Takes over the other stream's pending delimiter but doesn't settle its own, so the other
    // stream must not begin with plain text.
    void append(const RtfOut& other) {
        out_.append(other.out_);
        delimit_ = other.delimit_;
    }
    const QByteArray& bytes() const { return out_; }

private:
    void raw(const char* bytes) {
        out_.append(bytes);
        delimit_ = false;
    }

    QByteArray out_;
    bool delimit_ = false;
};

void RtfOut::text(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            raw("\\\\");
            continue;
        case u'{':
            raw("\\{");
            continue;
        case u'}':
            raw("\\}");
            continue;
        case u'\t':
            word("tab");
            continue;
        case QChar::LineSeparator:
            word("line");
            continue;
        case 0x00A0:
            raw("\\~");
            continue;
        case 0x00AD:
            raw("\\-");
            continue;
        case 0x2011:
            raw("\\_");
            continue;
        // The placeholder of an embedded object, paragraph separators and the other codes listed
        // here have no counterpart as text and are left out.
        case QChar::ObjectReplacementCharacter:
        case QChar::ParagraphSeparator:
        case 0xFDD0:
        case 0xFDD1:
        case 0x7F:
            continue;
        default:
            break;
        }
        // Tab was handled above; the remaining control characters are dropped.
        if (u < 0x20) {
            continue;
        }
        if (u < 0x80) {
            plain(static_cast<char>(u));
            continue;
        }
        // Only bytes that read back as the same character: the code page's gaps do not.
        if (const auto byte = toWindows1252(c);
            byte && fromWindows1252(QByteArray(1, *byte)).at(0) == c) {
            escapedByte(static_cast<unsigned char>(*byte));
            continue;
        }
        word("u", static_cast<qint16>(u));
        raw("?");
    }
}

// The character attributes of a run as RTF states them, every one resolved.
struct RunStyle {
    // The negative start values of font and size match no real style, so the first run written
    // states both.
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool strike = false;
    // 0 is the automatic colour, both here and for the background.
    int foreground = 0;
    int background = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
};

// One entry of the font table. The same family with another pitch or character set is a separate
// entry.
struct FontKey {
    QString family;
    bool fixedPitch = false;
    int charset = 0;

    friend bool operator==(const FontKey&, const FontKey&) = default;
};

// Must combine the same fields as the comparison, or equal keys could land in different places in
// fontIndices_.
size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.family, key.fixedPitch, key.charset);
}

const char* underlineWord(QTextCharFormat::UnderlineStyle style) {
    switch (style) {
    case QTextCharFormat::NoUnderline:
        return "ulnone";
    case QTextCharFormat::DashUnderline:
        return "uldash";
    case QTextCharFormat::DotLine:
        return "uld";
    case QTextCharFormat::DashDotLine:
        return "uldashd";
    case QTextCharFormat::DashDotDotLine:
        return "uldashdd";
    case QTextCharFormat::WaveUnderline:
        return "ulwave";
    default:
        // Single underlines, and styles without a word of their own, become a plain underline.
        return "ul";
    }
}

int twips(qreal pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels * kTwipsPerPixel)), -kMaxTwips,
                      kMaxTwips);
}

// Writes the body first and the header afterwards, because the font and colour tables fill up
// while runs are written. current_ holds the attributes that a reader would have in force at the
// end of body_, so only changes are written.
class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : document_(document), base_(document.defaultFont()) {}

    QByteArray write();

private:
    void writeBlock(const QTextBlock& block);
    void writeListMarker(const QTextBlock& block, const QTextList& list);
    void writeStyle(const RunStyle& style);
    RunStyle styleOf(const QTextCharFormat& format);
    int fontIndex(const FontKey& key);
    int colorIndex(const QColor& color);
    RtfOut header() const;

    // Held by reference, so the document must outlive the writer.
    const QTextDocument& document_;
    const QFont base_;
    RtfOut body_;
    RunStyle current_;
    // Tables in order of first use, with their indices for documents of many faces.
    std::vector<FontKey> fonts_;
    QHash<FontKey, int> fontIndices_;
    // The entry at position 0 has the colour index 1; index 0 is never stored.
    std::vector<QRgb> colors_;
    QHash<QRgb, int> colorIndices_;
};

// Meant to run once per Writer, since body_ and the tables keep growing.
QByteArray Writer::write() {
    // The document's own font comes first: it is the default font of the RTF.
    fontIndex({base_.family(), base_.fixedPitch(), 0});
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        writeBlock(block);
    }
    // Has to wait until all blocks are written; only then are the tables complete.
    RtfOut out = header();
    out.append(body_);
    // Closes the document group, which header() leaves open.
    out.close();
    out.newline();
    return out.bytes();
}

RtfOut Writer::header() const {
    RtfOut out;
    out.open();
    out.word("rtf", 1);
    out.word("ansi");
    out.word("ansicpg", 1252);
    out.word("deff", 0);
    out.word("deflang", 1036);
    out.open();
    out.word("fonttbl");
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const FontKey& font = fonts_[i];
        out.open();
        out.word("f", static_cast<int>(i));
        out.word(font.fixedPitch ? "fmodern" : "fnil");
        if (font.fixedPitch) {
            out.word("fprq", 1);
        }
        out.word("fcharset", font.charset);
        // A ';' ends a font entry, so one inside a family name would cut the name short.
        out.text(QString(font.family).remove(u';'));
        out.plain(';');
        out.close();
    }
    out.close();
    out.newline();
    out.open();
    out.word("colortbl");
    // The lone separator is entry 0, the automatic colour without components, which shifts the
    // first stored colour to index 1.
    out.plain(';');
    for (const QRgb rgb : colors_) {
        out.word("red", qRed(rgb));
        out.word("green", qGreen(rgb));
        out.word("blue", qBlue(rgb));
        out.plain(';');
    }
    out.close();
    out.newline();
    out.open();
    // Gives the control symbol \*, which lets readers skip the group if they don't know its word.
    out.word("*");
    out.word("generator");
    out.text(QStringLiteral("Symptora;"));
    out.close();
    out.word("viewkind", 4);
    out.word("uc", 1);
    out.newline();
    return out;
}

void Writer::writeBlock(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    const QTextList* list = block.textList();
    const qreal indentWidth = document_.indentWidth();

    // Resets paragraph attributes only. Character attributes carry on from the previous paragraph,
    // so current_ remains correct across blocks.
    body_.word("pard");
    int levels = format.indent();
    if (list != nullptr) {
        writeListMarker(block, *list);
        // The \pn form has no nesting level: Word's \ilvl states it, so that nested lists
        // are found again whatever their margins.
        const int listIndent = std::max(1, list->format().indent());
        body_.word("ilvl", listIndent - 1);
        levels += listIndent;
    }
    // The block's own indent and the list's add up: a block indent of 0 in a list of indent 2
    // moves the text by two indent widths, plus the left margin.
    const int left = twips(format.leftMargin() + levels * indentWidth);
    // The marker hangs left of the text but not beyond the edge: a left indent of 600 twips gives
    // -360, one of 200 gives -200, and a negative one gives 0.
    const int first = list != nullptr ? -std::min(kBulletHangingTwips, std::max(left, 0))
                                      : twips(format.textIndent());
    switch (static_cast<int>(format.alignment() & Qt::AlignHorizontal_Mask)) {
    case Qt::AlignHCenter:
        body_.word("qc");
        break;
    case Qt::AlignRight:
        body_.word("qr");
        break;
    case Qt::AlignJustify:
        body_.word("qj");
        break;
    // Left alignment needs no word, as \pard has already set it.
    default:
        break;
    }
    const auto length = [this](const char* word, int value) {
        // \pard has set these lengths to 0, so a zero is left out.
        if (value != 0) {
            body_.word(word, value);
        }
    };
    length("fi", first);
    length("li", left);
    length("ri", twips(format.rightMargin()));
    length("sb", twips(format.topMargin()));
    length("sa", twips(format.bottomMargin()));

    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Images are not written. A block that holds nothing else counts as empty and still gets
        // the style of its paragraph mark.
        if (!fragment.isValid() || fragment.charFormat().isImageFormat()) {
            continue;
        }
        writeStyle(styleOf(fragment.charFormat()));
        body_.text(fragment.text());
        empty = false;
    }
    if (empty) {
        // An empty line keeps its size through the attributes of its paragraph mark.
        writeStyle(styleOf(block.charFormat()));
    }
    body_.word("par");
    body_.newline();
}

// Writes the marker twice: as \pntext for readers that show plain text, and as a \pn group that
// describes the list. Both stand in groups of their own, so the font set for the marker ends there
// and current_ needs no update.
void Writer::writeListMarker(const QTextBlock& block, const QTextList& list) {
    const QTextListFormat format = list.format();
    const QTextListFormat::Style style = format.style() == QTextListFormat::ListStyleUndefined
                                             ? QTextListFormat::ListDisc
                                             : format.style();
    // The printed marker for readers without lists, then the list itself (\pn).
    if (isBulletStyle(style)) {
        const BulletGlyph glyph = bulletGlyph(style);
        // Registers the glyph's font like any other, so it reaches the font table although no run
        // uses it.
        const int font = fontIndex({glyph.fontFamily, false, glyph.charset});
        // Used for both groups. An ASCII glyph goes through plain(), which adds the space it may
        // need after a control word.
        const auto writeGlyph = [this, &glyph] {
            if (glyph.byte < 0x80) {
                body_.plain(static_cast<char>(glyph.byte));
            } else {
                body_.escapedByte(glyph.byte);
            }
        };
        body_.open();
        body_.word("pntext");
        body_.word("f", font);
        writeGlyph();
        body_.word("tab");
        body_.close();
        body_.open();
        body_.word("*");
        body_.word("pn");
        body_.word("pnlvlblt");
        body_.word("pnf", font);
        body_.word("pnindent", 0);
        body_.open();
        body_.word("pntxtb");
        writeGlyph();
        body_.close();
        body_.close();
        return;
    }
    body_.open();
    body_.word("pntext");
    // The number as the document shows it, with prefix and suffix, and escaped like any other
    // text.
    body_.text(list.itemText(block));
    body_.word("tab");
    body_.close();
    body_.open();
    body_.word("*");
    body_.word("pn");
    body_.word("pnlvlbody");
    body_.word("pnindent", 0);
    body_.word("pnstart", 1);
    body_.word(pnWordFor(style).constData());
    // Without a suffix of its own a list shows ".", as itemText() does.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    // An empty prefix or suffix is left out; Reader treats a missing one as empty, so nothing is
    // lost.
    for (const auto& [word, text] :
         {std::pair{"pntxtb", format.numberPrefix()}, std::pair{"pntxta", suffix}}) {
        if (!text.isEmpty()) {
            body_.open();
            body_.word(word);
            body_.text(text);
            body_.close();
        }
    }
    body_.close();
}

// Writes only the attributes that differ from current_. Each one can be switched off or set back
// by a word of its own, so no group is needed around a run.
void Writer::writeStyle(const RunStyle& style) {
    if (style.font != current_.font) {
        body_.word("f", style.font);
    }
    if (style.halfPoints != current_.halfPoints) {
        body_.word("fs", style.halfPoints);
    }
    if (style.bold != current_.bold) {
        // The 0 is part of the name here, giving \b0, which ends bold.
        body_.word(style.bold ? "b" : "b0");
    }
    if (style.italic != current_.italic) {
        body_.word(style.italic ? "i" : "i0");
    }
    if (style.underline != current_.underline) {
        body_.word(underlineWord(style.underline));
    }
    if (style.strike != current_.strike) {
        body_.word(style.strike ? "strike" : "strike0");
    }
    if (style.foreground != current_.foreground) {
        body_.word("cf", style.foreground);
    }
    if (style.background != current_.background) {
        body_.word("highlight", style.background);
    }
    if (style.vertical != current_.vertical) {
        body_.word(style.vertical == QTextCharFormat::AlignSuperScript ? "super"
                   : style.vertical == QTextCharFormat::AlignSubScript ? "sub"
                                                                       : "nosupersub");
    }
    // Must follow every comparison; body_ now ends with exactly these attributes in force.
    current_ = style;
}

// Resolves a run's format completely: what the format states counts, and the document's default
// font fills the gaps. It also registers the font and colours, so calling it adds table entries.
RunStyle Writer::styleOf(const QTextCharFormat& format) {
    RunStyle style;
    const QStringList families = format.fontFamilies().toStringList();
    const QString family =
        !families.isEmpty() && !families.first().isEmpty() ? families.first() : base_.family();
    const bool fixedPitch = format.hasProperty(QTextFormat::FontFixedPitch)
                                ? format.fontFixedPitch()
                                : base_.fixedPitch();
    style.font = fontIndex({family, fixedPitch, 0});

    qreal points = 0;
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        points = format.fontPointSize();
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        // A pixel is taken as 1/96 inch and a point is 1/72 inch, so 16 pixels are 12 points.
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    } else if (base_.pointSizeF() > 0) {
        points = base_.pointSizeF();
    } else if (base_.pixelSize() > 0) {
        points = base_.pixelSize() * 0.75;
    }
    // \fs counts half-points: 11.25 points round from 22.5 to 23. If no size is known at all, 24
    // stands for 12 points.
    style.halfPoints = points > 0 ? std::clamp(static_cast<int>(std::lround(points * 2)),
                                               kMinHalfPoints, kMaxHalfPoints)
                                  : 24;

    // RTF knows only bold or not, so weights from DemiBold upwards count as bold and lighter ones,
    // Medium included, do not.
    style.bold = format.hasProperty(QTextFormat::FontWeight)
                     ? format.fontWeight() >= QFont::DemiBold
                     : base_.weight() >= QFont::DemiBold;
    style.italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base_.italic();
    // A stated underline style wins, even if it is "none"; that is how a run can turn off the
    // underline of the default font.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle)) {
        style.underline = format.underlineStyle();
    } else if (format.hasProperty(QTextFormat::FontUnderline) ? format.fontUnderline()
                                                              : base_.underline()) {
        style.underline = QTextCharFormat::SingleUnderline;
    }
    style.strike =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : base_.strikeOut();
    // A brush without a pattern paints nothing, so the run keeps index 0, the automatic colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush) {
        style.foreground = colorIndex(format.foreground().color());
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush) {
        style.background = colorIndex(format.background().color());
    }
    const auto vertical = format.verticalAlignment();
    // Other alignments have no word in writeStyle() and count as normal.
    if (vertical == QTextCharFormat::AlignSuperScript ||
        vertical == QTextCharFormat::AlignSubScript) {
        style.vertical = vertical;
    }
    return style;
}

// Returns the number of an entry and adds it on first use. Numbers never change afterwards,
// because body_ already contains them.
int Writer::fontIndex(const FontKey& key) {
    if (const auto found = fontIndices_.constFind(key); found != fontIndices_.cend()) {
        return *found;
    }
    fonts_.push_back(key);
    return *fontIndices_.insert(key, static_cast<int>(fonts_.size()) - 1);
}

int Writer::colorIndex(const QColor& color) {
    // Index 0 is the automatic colour.
    const QRgb rgb = color.rgb();
    if (const auto found = colorIndices_.constFind(rgb); found != colorIndices_.cend()) {
        return *found;
    }
    colors_.push_back(rgb);
    // The size after the push is the new index, counted from 1: the first colour gets 1.
    return *colorIndices_.insert(rgb, static_cast<int>(colors_.size()));
}

} // namespace

// Uses a fresh Writer for each call, so no tables or styles carry over between documents.
QByteArray Save_RichEdit(const QTextDocument& RichEdit) {
    return Writer(RichEdit).write();
}

} // namespace symptora
