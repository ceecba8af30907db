/*
 * Reads malformed, cut-off and oversized RTF into a QTextDocument through Open_RichEdit and
 * compares what is recovered with exact texts, limits or a second reading. The tables pair input
 * bytes with the expected result, and each input gets a fresh document, so no state passes between
 * cases. The round-trip and truncation tests also use Save_RichEdit and feed its output back to
 * the reader; these two need the RTF fixtures under the source directory.
 */
#include "document_snapshot.h"
#include "records/rich_text_codec.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace symptora;
using test::blockTexts;
using test::runHolding;

namespace {

// Paragraphs are joined with '|', so a surplus or missing paragraph break changes the string and
// fails a case that expects plain text.
QString readText(const QByteArray& rtf) {
    QTextDocument document;
    Open_RichEdit(document, rtf);
    return blockTexts(document).join(u'|');
}

QByteArray repeated(const char* piece, int times) {
    return QByteArray(piece).repeated(times);
}

TEST(RtfHostileInput, neverFailsAndKeepsWhatCanBeRead) {
    const struct {
        // The input with a zero byte states its length, 14, because the const char* constructor
        // would stop at the zero. Its literal is split after \x1F, since the c that follows would
        // otherwise be taken as another hex digit.
        QByteArray rtf;
        // Text 150 groups deep is kept; at 100000 it is dropped, yet the y after the closing
        // braces must still appear, so depth has to be counted even past the bound. Once the
        // outermost group closes, later text is ignored.
        QString text;
    } cases[] = {
        {"{", QStringLiteral("{")}, // not RTF: plain text
        {"{\\rtf", QString()},
        {"{\\rtf1 \\", QString()},
        {"{\\rtf1 abc", QStringLiteral("abc")},
        {"{\\rtf1 a{b{\\b c", QStringLiteral("abc")},
        {"{\\rtf1 a}}}}}}", QStringLiteral("a")},
        {"{\\rtf1 a\\'", QStringLiteral("a")},
        {"{\\rtf1 a\\'zzb}", QStringLiteral("azzb")},
        {"{\\rtf1 \\'41\\'4", QStringLiteral("A")},
        {"{\\rtf1 a\\bin999999999999 b}", QStringLiteral("a")},
        {"{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin", QStringLiteral("a")},
        {"{\\rtf1 \\u99999999999999999999?x}", QStringLiteral("x")},
        {"{\\rtf1 \\u-99999?x}", QStringLiteral("x")},
        {"{\\rtf1 \\uc999999 \\u233 abcdef}", QStringLiteral("é")},
        {"{\\rtf1 \\uc-4 \\u233 ab}", QStringLiteral("éab")},
        {"{\\rtf1 \\u-10179?x\\u-8704?}", QStringLiteral("\uFFFDx\uFFFD")},
        {QByteArray("{\\rtf1 a\0b\x01\x1F"
                    "c}",
                    14),
         QStringLiteral("abc")},
        {"{\\rtf1 \\uc0\\u0\\u10\\u13\\u8233\\u65532\\u64976\\u64977 ok}", QStringLiteral("ok")},
        {"{\\rtf1\\ls99999\\ilvl99 x\\par}", QStringLiteral("x")},
        {"{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'ff;}}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1\\ilvl-3 x}",
         QStringLiteral("x")},
        {"{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00."
         "\\'01\\'05;}}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 x}",
         QStringLiteral("x")},
        {"{\\rtf1 {\\*\\pn\\pnlvlbody{\\pntxtb", QString()},
        {"{\\rtf1 \\pntxtb a\\pntxta b\\leveltext c}", QStringLiteral("abc")},
        {"{\\rtf1 {\\fonttbl{\\f0 A", QString()},
        {"{\\rtf1 {\\colortbl\\red1;;;;;;\\blue-9;}\\cf5 x}", QStringLiteral("x")},
        {"{\\rtf1 \\*\\fonttbl x}", QStringLiteral("x")},
        {"{\\rtf1 {\\upr{x}{\\*\\ud{\\upr{y}{\\*\\ud{z}}}}}}", QStringLiteral("z")},
        {"{\\rtf1 " + repeated("{", 100000) + "x" + repeated("}", 100000) + "y}",
         QStringLiteral("y")},
        {"{\\rtf1 " + repeated("{\\b ", 150) + "x" + repeated("}", 150) + "}", QStringLiteral("x")},
        {"{\\rtf1 " + repeated("{\\*\\pn", 5000) + "x", QString()},
        {"{\\rtf1 " + repeated("\\pard\\plain\\f99999999\\fs-1\\cf-7\\highlight99999", 1000) + "x}",
         QStringLiteral("x")},
        {"{\\rtf1 x" + repeated("}", 1000) + repeated("{", 1000) + "y", QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        // Some inputs run to about 200000 bytes, so a failure shows just the first 120.
        EXPECT_EQ(readText(c.rtf), c.text) << c.rtf.left(120).toStdString();
    }
}

TEST(RtfHostileInput, boundsSizesIndentsAndColours) {
    QTextDocument document;
    Open_RichEdit(document, "{\\rtf1{\\colortbl;\\red999\\green-5\\blue300;}"
                            "\\li999999999\\ri-99999999\\fi-999999999\\sb99999999999"
                            "\\fs999999999999\\cf1 x\\par}");
    const auto run = runHolding(document, 0, QStringLiteral("x"));
    // \fs counts half-points, and the number given does not fit in 32 bits; the size is expected
    // to stop at 1638 points rather than wrap.
    EXPECT_EQ(run.pointSize, 1638);
    // Components are clamped to 0..255: 999 and 300 become 255, -5 becomes 0. The leading ';' of
    // the table fills entry 0, so \cf1 picks this colour.
    EXPECT_EQ(run.foreground, QColor(255, 0, 255));
    const QTextBlockFormat block = document.begin().blockFormat();
    // Margins are in pixels at 15 twips each, so the limit of 31680 twips is 2112 pixels.
    EXPECT_LE(block.leftMargin(), 31680 / 15.0);
    EXPECT_EQ(block.rightMargin(), 0);
    // A negative first-line indent may use up the left margin but not go beyond it, or the line
    // would start left of the page edge.
    EXPECT_GE(block.textIndent(), -block.leftMargin());
    EXPECT_LE(block.topMargin(), 31680 / 15.0);
}

TEST(RtfHostileInput, aParagraphLongerThanTheBoundGoesOnInFurtherParagraphs) {
    const qsizetype most = kMostParagraphCharacters;
    // Lengths are in UTF-16 units and run across format changes: most - 2 plain letters leave room
    // for two of the four bold ones. The units 0xD834 and 0xDD1E form U+1D11E; with one place left
    // the pair moves on whole, leaving the first paragraph one short. A text of exactly the bound
    // gets no empty paragraph after it.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList paragraphs;
    } cases[] = {
        {"one unbroken word",
         "{\\rtf1 " + QByteArray(2 * most + 5, 'a') + "}",
         {QString(most, u'a'), QString(most, u'a'), QString(5, u'a')}},
        {"runs of two formats",
         "{\\rtf1 " + QByteArray(most - 2, 'a') + "{\\b bbbb}\\par x}",
         {QString(most - 2, u'a') + QStringLiteral("bb"), QStringLiteral("bb"),
          QStringLiteral("x")}},
        // A character outside the 16-bit range whose halves would straddle the bound.
        {"a pair of surrogates at the bound",
         "{\\rtf1 " + QByteArray(most - 1, 'b') + "\\u-10188?\\u-8930?c}",
         {QString(most - 1, u'b'), QStringLiteral("\U0001D11E") + u'c'}},
        {"plain text",
         QByteArray(most + 1, 'p') + "\r\nfin",
         {QString(most, u'p'), QStringLiteral("p"), QStringLiteral("fin")}},
        {"a paragraph just at the bound",
         "{\\rtf1 " + QByteArray(most, 'a') + "}",
         {QString(most, u'a')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        Open_RichEdit(document, c.bytes);
        EXPECT_EQ(blockTexts(document), c.paragraphs);
    }
}

TEST(RtfHostileInput, whatWasReadIsWrittenAndReadBackUnchanged) {
    const QByteArray cases[] = {
        // A face name holding control bytes.
        "{\\rtf1{\\fonttbl{\\f0\\'00\\'01 Arial;}}\\f0 x}",
        // List labels holding control bytes, next to a list without them.
        "{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb\\'01}{\\pntxta.}}a\\par\\pard"
        "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}b\\par}",
        // Nesting stated by \ilvl with margins that do not follow it, and beyond any bound.
        "{\\rtf1\\pard\\ilvl0{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\li9000 a\\par\\pard\\ilvl1"
        "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\li1200 b\\par\\pard\\ilvl0{\\*\\pn\\pnlvlbody"
        "\\pndec{\\pntxta.}}\\li720 c\\par\\pard\\ilvl999{\\*\\pn\\pnlvlblt}\\li31680 d\\par}",
        "{\\rtf1{\\*\\pn\\pnlvlblt}\\li99999 "
        "a\\par\\pard\\line{\\*\\pn\\pnlvlbody{\\pntxta\\line}}b}",
        // Lone surrogate halves and a line break in a marker.
        "{\\rtf1 {\\pntext\\u-10179?\\line}\\u-8704?x\\u-10179?}",
    };
    std::vector<QByteArray> inputs(std::begin(cases), std::end(cases));
    for (const char* name :
         {"simple_editor_note.rtf", "word_processor_note.rtf", "office_suite_note.rtf"}) {
        QFile file(QStringLiteral(SYMPTORA_SOURCE_DIR "/tests/records/fixtures/") +
                   QString::fromLatin1(name));
        // Stops here because an unopened file would yield empty bytes, which would make the round
        // trip pass without testing the note.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        inputs.push_back(file.readAll());
    }
    for (const QByteArray& input : inputs) {
        QTextDocument first;
        Open_RichEdit(first, input);
        // The input itself is not compared with the written bytes, as reading may normalise it.
        // From then on nothing may change: reading the output gives the same snapshot, and saving
        // that gives the same bytes.
        const QByteArray written = Save_RichEdit(first);
        QTextDocument second;
        Open_RichEdit(second, written);
        EXPECT_EQ(test::snapshot(second), test::snapshot(first)) << input.toStdString();
        EXPECT_EQ(Save_RichEdit(second), written) << input.toStdString();
    }
}

TEST(RtfHostileInput, survivesEveryTruncationOfRealNotes) {
    QFile file(
        QStringLiteral(SYMPTORA_SOURCE_DIR "/tests/records/fixtures/simple_editor_note.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument written;
    QTextCursor cursor(&written);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Œdème α 😀 "), bold);
    // createList turns the current paragraph into a list item instead of starting a new one, so
    // "item" continues the same paragraph.
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertText(QStringLiteral("item"));

    for (const QByteArray& rtf : {file.readAll(), Save_RichEdit(written)}) {
        QTextDocument full;
        Open_RichEdit(full, rtf);
        // Cuts fall after each byte, including inside control words and escapes. A very short
        // prefix such as "{" is read as plain text, which still makes one block. The work grows
        // with the square of the input size, so large inputs would slow this test sharply.
        for (qsizetype length = 0; length < rtf.size(); ++length) {
            QTextDocument document;
            Open_RichEdit(document, rtf.left(length));
            EXPECT_LE(document.blockCount(), full.blockCount()) << length;
        }
    }
}

} // namespace
