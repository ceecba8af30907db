/*
 * Turns the name of an RTF control word into the action it stands for, through one hash table
 * built at the first lookup and unchanged afterwards. Several spellings may share an action, and a
 * name absent from the table gives Word::Unknown. Two predicates then classify the action: whether
 * it opens a destination, and whether it is understood after \*. The first tests a range of the
 * enumeration, so the order of Word matters as much as the table.
 */
#include "records/rtf_control_words.h"

#include <QByteArray>
#include <QHash>

namespace symptora::rtf {

namespace {

// The local static is initialised once, even when several threads make the first call. Inserting a
// name twice keeps the later entry, so a duplicate below would silently replace the earlier one.
const QHash<QByteArray, WordInfo>& wordTable() {
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        const auto add = [&t](const char* name, Word word, char16_t character = 0) {
            t.insert(QByteArray(name), WordInfo{word, character});
        };
        const auto addAll = [&t](const char* names, Word word) {
            // Adjacent string literals join with nothing between them, so each line of a long list
            // except the last ends in a blank: without it, headerf and footer would become the
            // single name headerffooter.
            for (const QByteArray& name : QByteArray(names).split(' ')) {
                t.insert(name, WordInfo{word, 0});
            }
        };
        add("fonttbl", Word::FontTable);
        add("colortbl", Word::ColorTable);
        add("pntext", Word::PnText);
        add("listtext", Word::ListText);
        add("pn", Word::Pn);
        add("pntxtb", Word::PnTextBefore);
        add("pntxta", Word::PnTextAfter);
        add("listtable", Word::ListTable);
        add("list", Word::List);
        add("listlevel", Word::ListLevel);
        add("leveltext", Word::LevelText);
        add("listoverridetable", Word::ListOverrideTable);
        add("listoverride", Word::ListOverride);
        add("upr", Word::Upr);
        add("ud", Word::Ud);
        // Destinations without text for the reader: tables, document information, pictures,
        // objects, headers and footers, notes, field instructions, drawing shapes.
        addAll("stylesheet info pict object objdata result header headerl headerr headerf "
               "footer footerl footerr footerf footnote annotation atnid atnauthor atntime "
               "atnref atndate atnparent nonshppict shppict shp shpinst shptxt sp sn sv do "
               "fldinst xe tc txe rxe bkmkstart bkmkend filetbl revtbl rsidtbl pnseclvl "
               "themedata colorschememapping datastore latentstyles xmlnstbl generator template "
               "userprops listname levelnumbers panose falt fontemb fontfile pgdsctbl "
               "protusertbl docvar ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn mmathPr "
               "wgrffmtfilter pgptbl blipuid passwordhash formfield datafield author operator "
               "title subject keywords comment doccomm company creatim revtim printim buptim",
               Word::Skip);
        add("deff", Word::DefaultFont);
        add("f", Word::Font);
        add("fprq", Word::FontPitch);
        add("red", Word::Red);
        add("green", Word::Green);
        add("blue", Word::Blue);
        add("listid", Word::ListId);
        add("levelnfc", Word::LevelNumberFormat);
        add("levelnfcn", Word::LevelNumberFormat);
        add("plain", Word::Plain);
        add("fs", Word::FontSize);
        add("b", Word::Bold);
        add("i", Word::Italic);
        add("ul", Word::Underline);
        add("ulnone", Word::UnderlineNone);
        add("uld", Word::UnderlineDotted);
        add("uldash", Word::UnderlineDash);
        add("uldashd", Word::UnderlineDashDot);
        add("uldashdd", Word::UnderlineDashDotDot);
        add("ulwave", Word::UnderlineWave);
        addAll("uldb ulw ulth ulthd ulthdash ulthdashd ulthdashdd ulldash ulthldash ulhwave "
               "ululdbwave",
               Word::UnderlineOther);
        add("strike", Word::Strike);
        add("striked", Word::Strike);
        add("cf", Word::Foreground);
        add("cb", Word::Background);
        add("highlight", Word::Background);
        add("chcbpat", Word::Background);
        add("super", Word::Superscript);
        add("sub", Word::Subscript);
        add("nosupersub", Word::NoSuperSub);
        add("v", Word::Hidden);
        add("pard", Word::Pard);
        add("ql", Word::AlignLeft);
        add("qc", Word::AlignCenter);
        add("qr", Word::AlignRight);
        add("qj", Word::AlignJustify);
        add("qd", Word::AlignJustify);
        add("li", Word::LeftIndent);
        add("lin", Word::LeftIndent);
        add("ri", Word::RightIndent);
        add("rin", Word::RightIndent);
        add("fi", Word::FirstIndent);
        add("sb", Word::SpaceBefore);
        add("sa", Word::SpaceAfter);
        add("ls", Word::ListOverrideIndex);
        add("ilvl", Word::ListLevelIndex);
        add("pnlvlblt", Word::PnBullet);
        add("pnlvlbody", Word::PnNumbered);
        add("pnlvl", Word::PnNumbered);
        add("pnlvlcont", Word::PnContinue);
        // The style has to come from the name itself, through styleForPnWord. A name added here
        // also needs an entry in kPnWords, or that function returns nothing for it.
        addAll("pndec pnlcltr pnucltr pnlcrm pnucrm pnord pncard", Word::PnNumberStyle);
        // Page, section and table row ends count as paragraph ends, and cell ends as tabs, so a
        // table maps to lines of text: two cells and a row end give tab, tab, paragraph end.
        addAll("par page sect row nestrow", Word::Par);
        add("line", Word::Line);
        addAll("tab cell nestcell", Word::Tab);
        // Only these entries carry a code unit; for the other words the field character stays 0.
        add("emdash", Word::Character, 0x2014);
        add("endash", Word::Character, 0x2013);
        add("bullet", Word::Character, 0x2022);
        add("lquote", Word::Character, 0x2018);
        add("rquote", Word::Character, 0x2019);
        add("ldblquote", Word::Character, 0x201C);
        add("rdblquote", Word::Character, 0x201D);
        add("emspace", Word::Character, 0x2003);
        add("enspace", Word::Character, 0x2002);
        add("qmspace", Word::Character, 0x2005);
        add("zwj", Word::Character, 0x200D);
        add("zwnj", Word::Character, 0x200C);
        add("ltrmark", Word::Character, 0x200E);
        add("rtlmark", Word::Character, 0x200F);
        add("u", Word::Unicode);
        add("uc", Word::UnicodeSkip);
        return t;
    }();
    return table;
}

} // namespace

// fromRawData wraps the name without copying it, which is enough because the key is only hashed
// and compared during the call. Matching is exact and case-sensitive: pard does not match par.
WordInfo lookupWord(QByteArrayView name) {
    return wordTable().value(QByteArray::fromRawData(name.data(), name.size()));
}

// Compares positions in the enumeration: a value placed between FontTable and Skip becomes a
// destination unless excluded here. List and ListOverride lie in that range but give false, while
// ListLevel and LevelText give true.
bool isDestination(Word word) {
    return word >= Word::FontTable && word <= Word::Skip && word != Word::List &&
           word != Word::ListOverride;
}

bool isKnownOptional(Word word) {
    return word == Word::Pn || word == Word::ListTable || word == Word::ListOverrideTable ||
           word == Word::Ud || word == Word::PnTextBefore || word == Word::PnTextAfter;
}

} // namespace symptora::rtf
