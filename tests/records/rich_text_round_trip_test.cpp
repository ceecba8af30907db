/*
 * Checks that Save_RichEdit and Open_RichEdit together preserve a document. The round-trip tests
 * build one with a QTextCursor, send it through RTF and mostly compare the snapshots taken before
 * and after. readBack loads into a document with a different default font, so an attribute missing
 * from the RTF shows up as a difference instead of being filled in by a matching default. The
 * OpenRichEdit tests feed bytes directly, to check the undo history and input that is not RTF.
 */
#include "document_snapshot.h"
#include "records/rich_text_codec.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace symptora;
using symptora::test::snapshot;

namespace {

// The notes editors write in their own default font; the reading side has another one, so
// every attribute must travel in the RTF itself.
void useEditorFont(QTextDocument& document) {
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
}

// The snapshot holds copied values only, so it stays valid after target is destroyed on return.
std::vector<test::BlockSnapshot> readBack(const QTextDocument& source) {
    QTextDocument target;
    target.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 17));
    Open_RichEdit(target, Save_RichEdit(source));
    return snapshot(target);
}

// Lets a format be written inline in the table below. set starts from an empty format, so only the
// properties it touches are present.
QTextCharFormat charFormat(const std::function<void(QTextCharFormat&)>& set) {
    QTextCharFormat format;
    set(format);
    return format;
}

TEST(RichTextRoundTrip, keepsEveryCharacterAttributeTheEditorsCanSet) {
    QFont dialogFont(QStringLiteral("Verdana"), 11);
    dialogFont.setBold(true);
    dialogFont.setItalic(true);
    dialogFont.setUnderline(true);
    dialogFont.setStrikeOut(true);
    dialogFont.setFixedPitch(true);

    // The first run sets nothing: its Tahoma 10 comes from the source's default font, and the
    // writer must spell it out for the reader to see it.
    const std::vector<std::pair<QString, QTextCharFormat>> runs = {
        {QStringLiteral("défaut "), QTextCharFormat()},
        {QStringLiteral("Arial "),
         charFormat([](auto& f) { f.setFontFamilies({QStringLiteral("Arial")}); })},
        {QStringLiteral("huit "), charFormat([](auto& f) { f.setFontPointSize(8); })},
        {QStringLiteral("demi "), charFormat([](auto& f) { f.setFontPointSize(10.5); })},
        {QStringLiteral("grand "), charFormat([](auto& f) { f.setFontPointSize(36); })},
        {QStringLiteral("gras "), charFormat([](auto& f) { f.setFontWeight(QFont::Bold); })},
        {QStringLiteral("italique "), charFormat([](auto& f) { f.setFontItalic(true); })},
        {QStringLiteral("souligné "), charFormat([](auto& f) { f.setFontUnderline(true); })},
        {QStringLiteral("pointillé "),
         charFormat([](auto& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); })},
        {QStringLiteral("vague "),
         charFormat([](auto& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); })},
        {QStringLiteral("barré "), charFormat([](auto& f) { f.setFontStrikeOut(true); })},
        {QStringLiteral("rouge "), charFormat([](auto& f) { f.setForeground(QColor(255, 0, 0)); })},
        {QStringLiteral("bleu "),
         charFormat([](auto& f) { f.setForeground(QColor(QStringLiteral("#1e90ff"))); })},
        {QStringLiteral("surligné "),
         charFormat([](auto& f) { f.setBackground(QColor(255, 255, 0)); })},
        {QStringLiteral("fixe "), charFormat([](auto& f) {
             f.setFontFamilies({QStringLiteral("Courier New")});
             f.setFontFixedPitch(true);
         })},
        {QStringLiteral("exposant "),
         charFormat([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); })},
        {QStringLiteral("indice "),
         charFormat([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); })},
        {QStringLiteral("dialogue "), charFormat([&](auto& f) {
             // setFont writes every attribute of the font into the format at once, unlike the
             // single setters above, and the colour is added to it.
             f.setFont(dialogFont);
             f.setForeground(QColor(0, 128, 0));
         })},
        {QStringLiteral("éteint"), charFormat([](auto& f) {
             // These explicit "off" values resolve to the same look as the first run. They matter
             // because this run follows one with everything on, so the RTF has to end each
             // attribute.
             f.setFontWeight(QFont::Normal);
             f.setFontItalic(false);
             f.setFontUnderline(false);
         })},
    };

    QTextDocument source;
    useEditorFont(source);
    QTextCursor cursor(&source);
    for (const auto& [text, format] : runs) {
        cursor.insertText(text, format);
    }
    // The same attributes on a second line, each run followed by its neighbour's attributes,
    // so that every change is written as a change and not only from the plain state.
    cursor.insertBlock();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        cursor.insertText(it->first, it->second);
    }

    const auto expected = snapshot(source);
    // snapshot joins neighbours with equal attributes. If two entries of the table looked alike,
    // the count would drop and the comparison below would test less than it seems to.
    ASSERT_EQ(expected.front().runs.size(), runs.size()); // each run is distinct
    EXPECT_EQ(readBack(source), expected);
}

TEST(RichTextRoundTrip, keepsParagraphAlignmentIndentsSpacingAndEmptyLines) {
    QTextDocument source;
    useEditorFont(source);
    QTextCursor cursor(&source);
    const auto paragraph = [&](const QString& text, const auto& setFormat, bool first = false) {
        QTextBlockFormat format;
        setFormat(format);
        // A new document already has one block. The first paragraph formats that block; inserting
        // another would leave an empty line at the top.
        if (first) {
            cursor.setBlockFormat(format);
        } else {
            cursor.insertBlock(format);
        }
        cursor.insertText(text);
    };
    paragraph(
        QStringLiteral("gauche"), [](auto& f) { f.setAlignment(Qt::AlignLeft); }, true);
    paragraph(QStringLiteral("centre"), [](auto& f) { f.setAlignment(Qt::AlignHCenter); });
    paragraph(QStringLiteral("droite"), [](auto& f) { f.setAlignment(Qt::AlignRight); });
    paragraph(QStringLiteral("justifié"), [](auto& f) { f.setAlignment(Qt::AlignJustify); });
    paragraph(QStringLiteral("retrait"), [](auto& f) {
        f.setLeftMargin(30);
        f.setRightMargin(12);
        // A hanging indent: the first line starts at 30 - 10 = 20 pixels and the following lines
        // at 30.
        f.setTextIndent(-10);
    });
    // snapshot adds levels and margin into one left edge, so the levels may come back as a margin
    // of 80 pixels (2 × 40, Qt's default width) and still compare equal.
    paragraph(QStringLiteral("niveaux"), [](auto& f) { f.setIndent(2); });
    paragraph(QStringLiteral("espacé"), [](auto& f) {
        f.setTopMargin(8);
        f.setBottomMargin(16);
    });
    // Empty lines in a large and in a small size, and an empty last line.
    QTextCharFormat big;
    big.setFontPointSize(24);
    // The character format passed with the block is the only place where an empty line can keep
    // its size, here 24 points.
    cursor.insertBlock(QTextBlockFormat(), big);
    QTextCharFormat small;
    small.setFontPointSize(7);
    cursor.insertBlock(QTextBlockFormat(), small);
    // The explicit empty format is needed: without it the text would take over the 7 points of the
    // block it is typed into.
    cursor.insertText(QStringLiteral("après"), QTextCharFormat());
    cursor.insertBlock();

    EXPECT_EQ(readBack(source), snapshot(source));
}

TEST(RichTextRoundTrip, keepsBulletedAndNumberedLists) {
    QTextDocument source;
    useEditorFont(source);
    QTextCursor cursor(&source);
    cursor.insertText(QStringLiteral("Signes :"));
    // Lists as the editor creates them, with the default prefix and suffix unless given.
    const auto list = [&](QTextListFormat::Style style, const QStringList& items, int indent = 1,
                          const std::optional<QString>& prefix = {},
                          const std::optional<QString>& suffix = {}) {
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(indent);
        // The optionals tell "leave Qt's default", which is no prefix and a "." suffix, from a
        // value to be set.
        if (prefix) {
            format.setNumberPrefix(*prefix);
        }
        if (suffix) {
            format.setNumberSuffix(*suffix);
        }
        // createList turns the block under the cursor into the first item, so a new block comes
        // first; otherwise the paragraph before would join the list.
        cursor.insertBlock();
        QTextList* created = cursor.createList(format);
        cursor.insertText(items.front());
        for (qsizetype i = 1; i < items.size(); ++i) {
            cursor.insertBlock();
            created->add(cursor.block());
            cursor.insertText(items.at(i));
        }
        // Returned so that a caller can add items later, after other lists have been inserted.
        return created;
    };
    list(QTextListFormat::ListDisc, {QStringLiteral("fièvre"), QStringLiteral("toux")});
    // An empty block format belongs to no list, so this block leaves the bullets. insertBlock()
    // without a format would continue them.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Examens :"));
    QTextList* numbered =
        list(QTextListFormat::ListDecimal, {QStringLiteral("NFS"), QStringLiteral("CRP")});
    // A nested list, after which the outer numbering goes on.
    list(QTextListFormat::ListCircle, {QStringLiteral("leucocytes")}, 2);
    cursor.insertBlock();
    // The new block inherits membership of the nested list; add moves it back to the outer one,
    // where it follows "NFS" and "CRP" as the third item.
    numbered->add(cursor.block());
    cursor.insertText(QStringLiteral("VS"));
    list(QTextListFormat::ListSquare, {QStringLiteral("carré")}, 2);
    cursor.insertBlock(QTextBlockFormat());
    // With both marks given, the items are drawn as "(a)" and "(b)".
    list(QTextListFormat::ListLowerAlpha, {QStringLiteral("a"), QStringLiteral("b")}, 1,
         QStringLiteral("("), QStringLiteral(")"));
    cursor.insertBlock(QTextBlockFormat());
    list(QTextListFormat::ListUpperAlpha, {QStringLiteral("A")});
    cursor.insertBlock(QTextBlockFormat());
    list(QTextListFormat::ListLowerRoman, {QStringLiteral("i"), QStringLiteral("ii")});
    cursor.insertBlock(QTextBlockFormat());
    list(QTextListFormat::ListUpperRoman, {QStringLiteral("I"), QStringLiteral("II")}, 1,
         std::nullopt, QStringLiteral(" -"));

    const auto expected = snapshot(source);
    // Blocks count from 0: "Signes :", two bullets, "Examens :", NFS, CRP, leucocytes, then "VS"
    // at 7. This checks the setup itself before the round trip is judged.
    ASSERT_EQ(expected.at(7).itemText, QStringLiteral("3.")); // "VS" after the nested item
    EXPECT_EQ(readBack(source), expected);
}

TEST(RichTextRoundTrip, keepsAccentsSymbolsAndCharactersOutsideTheCodePage) {
    // Braces and backslashes are RTF syntax and must be escaped to survive as text. In "10 mg\t20
    // mg" the digits follow a tab directly: a control word such as \tab would take 20 as its
    // parameter if nothing separated them.
    const QStringList lines = {
        QStringLiteral("Œdème à l'œil ému — « ça » … 39 °C, 5 € ‰ ™ ß ÿ"),
        QStringLiteral("ΑΒΓ αβγ, Кириллица, عربي, 中文, 😀 and 𝄞"),
        QStringLiteral("tab\there, nbsp\u00A0here, soft\u00ADhyphen, hard\u2011hyphen"),
        QStringLiteral("line\u2028break, {braces} \\par and \\'e9 typed literally, \\u233?"),
        QStringLiteral("digits after a word: 10 mg\t20 mg"),
    };
    QTextDocument source;
    useEditorFont(source);
    QTextCursor cursor(&source);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        cursor.insertText(lines.at(i), i % 2 == 1 ? bold : QTextCharFormat());
    }

    const QByteArray rtf = Save_RichEdit(source);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Where char is signed, bytes above 0x7F are negative, so c > 0 admits only ASCII and excludes
    // null bytes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0; }))
        << "every character outside ASCII travels as an escape";
    // Characters of Windows-1252 travel as their byte in hex: Œ is 8C, è is E8 and à is E0.
    EXPECT_TRUE(rtf.contains("\\'8cd\\'e8me \\'e0"));
    // Alpha, U+03B1, is 945 in decimal. The "?" is what a reader without Unicode support shows in
    // its place.
    EXPECT_TRUE(rtf.contains("\\u945?\\u946?"));
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")); // 😀 as its two UTF-16 halves

    QTextDocument target;
    Open_RichEdit(target, rtf);
    EXPECT_EQ(test::blockTexts(target), lines);
    EXPECT_EQ(snapshot(target), snapshot(source));
}

TEST(RichTextRoundTrip, keepsAnEmptyDocumentEmpty) {
    QTextDocument source;
    useEditorFont(source);
    QTextDocument target;
    // Old content in the target shows that loading an empty document really clears it and does not
    // simply add nothing.
    target.setPlainText(QStringLiteral("ancien contenu"));
    Open_RichEdit(target, Save_RichEdit(source));
    EXPECT_TRUE(target.isEmpty());
    // Qt keeps one block even in an empty document, so 1 means that no extra paragraph was read.
    EXPECT_EQ(target.blockCount(), 1);
}

TEST(OpenRichEdit, replacesTheWholeContentWithoutAnUndoStep) {
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("ancienne note"));
    // Confirms that there is an undo step to lose; without it the check after loading would prove
    // nothing.
    ASSERT_TRUE(document.isUndoAvailable());

    Open_RichEdit(document, QByteArrayLiteral("{\\rtf1\\ansi {\\b nouvelle} note\\par}"));

    // The closing brace ends the bold group, and the final \par adds no empty line, so the text
    // has no trailing line break.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("nouvelle note"));
    EXPECT_FALSE(document.isUndoAvailable());
    // Rules out a load that merely switches undo off and leaves it so: the history is gone, but
    // later edits are recorded again.
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

TEST(OpenRichEdit, loadsBytesThatAreNotRtfAsWindows1252PlainText) {
    // In the second case 14 is the exact byte count; CR LF becomes one line break and byte 0x80 is
    // the euro sign in Windows-1252. The third lacks the opening "{\rtf", so its control words
    // stay visible as typed.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), QString()},
        {QByteArray("Fi\xE8vre\r\nToux \x80", 14), QStringLiteral("Fièvre\nToux €")},
        {QByteArrayLiteral("rtf1 {\\b pas un en-t\\'eate}"),
         QStringLiteral("rtf1 {\\b pas un en-t\\'eate}")},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        Open_RichEdit(document, c.bytes);
        EXPECT_EQ(document.toPlainText(), c.text) << c.bytes.toStdString();
    }
}

} // namespace
