/*
 * Checks that well-formed RTF from several kinds of writer becomes the expected paragraphs,
 * character formats and lists. Three fixture notes and the output of kbtool::markupToRtf are read
 * with Open_RichEdit, then examined at three levels: blockTexts for the exact text, snapshot for
 * block and list properties, and runHolding for the format of the run containing a given word. A
 * table of short inputs covers single points of syntax by text alone. Block indexes in the
 * assertions follow the order of the expected text list, so changing a fixture's paragraphs means
 * changing both.
 */
#include "document_snapshot.h"
#include "markup_rtf.h"
#include "records/rich_text_codec.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace symptora;
using test::blockTexts;
using test::runHolding;
using test::snapshot;

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(SYMPTORA_SOURCE_DIR "/tests/records/fixtures/") +
               QString::fromLatin1(name));
    // ASSERT_TRUE cannot be used here because it returns without a value. If the file does not
    // open, the failure is recorded and empty bytes are returned; the caller's check on the number
    // of blocks then ends the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QString readText(const QByteArray& rtf) {
    QTextDocument document;
    Open_RichEdit(document, rtf);
    // The separator makes empty paragraphs visible: "a||b" stands for a, an empty paragraph and b.
    return blockTexts(document).join(u'|');
}

TEST(RtfReading, readsTheNoteOfASimpleEditor) {
    QTextDocument document;
    Open_RichEdit(document, fixture("simple_editor_note.rtf"));

    EXPECT_EQ(blockTexts(document),
              QStringList({QStringLiteral("Consultation du 12/03"),
                           QStringLiteral("Fièvre à 39°C depuis trois jours, toux sèche."),
                           QStringLiteral("Angine érythmateuse"), QStringLiteral("Scarlatine"),
                           QStringLiteral("NFS"), QStringLiteral("CRP ≥\u00A010\u00A0mg/L"),
                           QStringLiteral("Dr Martin")}));
    const auto blocks = snapshot(document);
    // Must stop the test on a mismatch, since the checks below index blocks directly.
    ASSERT_EQ(blocks.size(), 7u);

    EXPECT_EQ(blocks[0].alignment, Qt::AlignHCenter);
    const auto title = runHolding(document, 0, QStringLiteral("Consultation"));
    EXPECT_EQ(title.family, QStringLiteral("Calibri"));
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.pointSize, 14);

    const auto plain = runHolding(document, 1, QStringLiteral("Fièvre"));
    EXPECT_FALSE(plain.bold);
    EXPECT_EQ(plain.pointSize, 11);
    // An invalid colour means that the run sets none, which is different from being explicitly
    // black.
    EXPECT_FALSE(plain.foreground.isValid());
    const auto red = runHolding(document, 1, QStringLiteral("trois jours"));
    EXPECT_TRUE(red.bold);
    EXPECT_EQ(red.foreground, QColor(192, 0, 0));
    EXPECT_TRUE(runHolding(document, 1, QStringLiteral("sèche")).italic);
    // 200 twips at 15 per pixel is 13.33, not a whole number, hence the tolerance; the bullets'
    // 720 twips give exactly 48.
    EXPECT_NEAR(blocks[1].bottomMargin, 200 / 15.0, 0.01);

    for (const int bullet : {2, 3}) {
        EXPECT_TRUE(blocks[bullet].listed);
        EXPECT_EQ(blocks[bullet].listStyle, QTextListFormat::ListDisc);
        EXPECT_EQ(blocks[bullet].leftEdge, 48); // 720 twips
    }
    EXPECT_EQ(runHolding(document, 2, QStringLiteral("érythmateuse")).underline,
              QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(runHolding(document, 3, QStringLiteral("Scarlatine")).strikeOut);
    EXPECT_EQ(blocks[4].itemText, QStringLiteral("1."));
    EXPECT_EQ(blocks[5].itemText, QStringLiteral("2."));

    EXPECT_EQ(blocks[6].alignment, Qt::AlignRight);
    const auto signature = runHolding(document, 6, QStringLiteral("Martin"));
    EXPECT_TRUE(signature.italic);
    EXPECT_EQ(signature.pointSize, 9);
    EXPECT_EQ(signature.foreground, QColor(0, 112, 192));
}

TEST(RtfReading, readsTheNoteOfAWordProcessorAndSkipsWhatIsNotText) {
    QTextDocument document;
    Open_RichEdit(document, fixture("word_processor_note.rtf"));

    EXPECT_EQ(blockTexts(document),
              QStringList({QStringLiteral("Synthèse"),
                           QStringLiteral("Patient de 54\u00A0ans, tabagisme à 30\u00A0PA. "
                                          "Coût € 20 ; voir la fiche."),
                           QStringLiteral("Dyspnée d’effort"), QStringLiteral("Toux chronique"),
                           QStringLiteral("première"), QStringLiteral("seconde"),
                           QStringLiteral("Poids\t72 kg\u2028Taille\t1,80 m"),
                           QStringLiteral("Image : fin."), QStringLiteral("Police unicode"),
                           QStringLiteral("Avant saut"), QStringLiteral("Après saut")}));
    const auto blocks = snapshot(document);
    ASSERT_EQ(blocks.size(), 11u);

    const auto heading = runHolding(document, 0, QStringLiteral("Synthèse"));
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.pointSize, 16);
    EXPECT_EQ(heading.family, QStringLiteral("Calibri"));
    EXPECT_EQ(blocks[1].alignment, Qt::AlignJustify);
    const auto link = runHolding(document, 1, QStringLiteral("la fiche"));
    EXPECT_EQ(link.underline, QTextCharFormat::SingleUnderline);
    EXPECT_EQ(link.foreground, QColor(0, 0, 255));
    // Text before the link in the same paragraph must stay plain, so the link's underline may not
    // spread backwards.
    EXPECT_EQ(runHolding(document, 1, QStringLiteral("Patient")).underline,
              QTextCharFormat::NoUnderline);

    EXPECT_EQ(blocks[2].listStyle, QTextListFormat::ListDisc);
    EXPECT_EQ(blocks[3].listStyle, QTextListFormat::ListDisc);
    EXPECT_TRUE(runHolding(document, 3, QStringLiteral("chronique")).italic);
    EXPECT_EQ(blocks[4].itemText, QStringLiteral("a)"));
    EXPECT_EQ(blocks[5].itemText, QStringLiteral("b)"));
    // This paragraph holds a U+2028 line break, which stays inside the block; counting it as a
    // paragraph end would shift the indexes after it.
    EXPECT_EQ(blocks[6].alignment, Qt::AlignHCenter);
    EXPECT_EQ(runHolding(document, 8, QStringLiteral("Police")).family,
              QStringLiteral("Noto Sans"));

    // toPlainText turns no-break spaces into ordinary ones and U+2028 into a newline. That does
    // not matter for the words searched below, but it is why the exact comparison above uses
    // blockTexts.
    const QString text = document.toPlainText();
    // The exact comparison would already fail if one of these leaked into the text; this loop
    // names which one did. The brace and backslash catch RTF syntax that was taken as text.
    for (const QString& hidden :
         {QStringLiteral("En-tête"), QStringLiteral("Page"), QStringLiteral("Paquets"),
          QStringLiteral("masqué"), QStringLiteral("Normal"), QStringLiteral("HYPERLINK"),
          QStringLiteral("Martin"), QStringLiteral("Example"), QStringLiteral("Ansi"),
          QStringLiteral("504b"), QStringLiteral("{"), QStringLiteral("\\")}) {
        EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
    }
}

TEST(RtfReading, readsTheNoteOfAnOfficeSuiteWithWordStyleLists) {
    QTextDocument document;
    Open_RichEdit(document, fixture("office_suite_note.rtf"));

    EXPECT_EQ(blockTexts(document),
              QStringList({QStringLiteral("Traitement"), QStringLiteral("Paracétamol 1\u00A0g"),
                           QStringLiteral("toutes les 6 h"), QStringLiteral("Repos"),
                           QStringLiteral("surveiller la To et H2O"),
                           QStringLiteral("code CIM J02.9"), QStringLiteral("CRP\t12 mg/L\t"),
                           QStringLiteral("Unicode ≈≠ ≥ fin"), QStringLiteral("Violet normal")}));
    const auto blocks = snapshot(document);
    ASSERT_EQ(blocks.size(), 9u);

    const auto title = runHolding(document, 0, QStringLiteral("Traitement"));
    EXPECT_EQ(title.family, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(title.pointSize, 12);
    EXPECT_TRUE(runHolding(document, 1, QStringLiteral("1\u00A0g")).bold);
    // The nested item has its own numbering; the outer list goes on after it.
    EXPECT_EQ(blocks[1].itemText, QStringLiteral("1."));
    EXPECT_EQ(blocks[2].itemText, QStringLiteral("1."));
    // Both items show "1.", so the deeper left edge is what tells the nested item from a restarted
    // outer list.
    EXPECT_GT(blocks[2].leftEdge, blocks[1].leftEdge);
    EXPECT_EQ(blocks[3].itemText, QStringLiteral("2."));

    EXPECT_EQ(blocks[4].listStyle, QTextListFormat::ListDisc);
    EXPECT_EQ(runHolding(document, 4, QStringLiteral("surveiller")).background,
              QColor(255, 255, 0));
    // The paragraph has a single lower-case o, in "To", and a single 2, in "H2O", so these
    // one-character searches point to the raised and lowered runs. Keep that true if the fixture
    // text changes.
    EXPECT_EQ(runHolding(document, 4, QStringLiteral("o")).vertical,
              QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(runHolding(document, 4, QStringLiteral("2")).vertical,
              QTextCharFormat::AlignSubScript);
    const auto code = runHolding(document, 5, QStringLiteral("CIM"));
    EXPECT_EQ(code.family, QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(code.fixedPitch);
    EXPECT_EQ(code.pointSize, 10);

    EXPECT_EQ(blocks[8].alignment, Qt::AlignJustify);
    EXPECT_EQ(runHolding(document, 8, QStringLiteral("Violet")).foreground, QColor(128, 0, 128));
    // The colour has to end with its run: the next word in the same paragraph goes back to having
    // none.
    EXPECT_FALSE(runHolding(document, 8, QStringLiteral("normal")).foreground.isValid());
}

TEST(RtfReading, readsTheKnowledgeBaseMarkup) {
    // Seven markup lines become four paragraphs: the first two are joined with a space, the empty
    // strings separate blocks, and "- " starts a bullet item. The braces must come back as literal
    // text, so they have to survive RTF's own use of them, and U+0627 lies outside the Western
    // code page.
    const QByteArray rtf = kbtool::markupToRtf(
        {QStringLiteral("Une **fièvre** {élevée}"), QStringLiteral("sur deux lignes."), QString(),
         QStringLiteral("- Œdème \u0627"), QStringLiteral("- Toux"), QString(),
         QStringLiteral("Fin.")});
    QTextDocument document;
    Open_RichEdit(document, rtf);

    EXPECT_EQ(blockTexts(document),
              QStringList({QStringLiteral("Une fièvre {élevée} sur deux lignes."),
                           QStringLiteral("Œdème \u0627"), QStringLiteral("Toux"),
                           QStringLiteral("Fin.")}));
    const auto blocks = snapshot(document);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_TRUE(runHolding(document, 0, QStringLiteral("fièvre")).bold);
    // Bold must stop at the closing asterisks, before the braces.
    EXPECT_FALSE(runHolding(document, 0, QStringLiteral("élevée")).bold);
    EXPECT_EQ(runHolding(document, 0, QStringLiteral("Une")).family, QStringLiteral("Tahoma"));
    EXPECT_EQ(runHolding(document, 0, QStringLiteral("Une")).pointSize, 10);
    EXPECT_FALSE(blocks[0].listed);
    EXPECT_EQ(blocks[1].listStyle, QTextListFormat::ListDisc);
    EXPECT_EQ(blocks[2].listStyle, QTextListFormat::ListDisc);
    EXPECT_FALSE(blocks[3].listed);
}

TEST(RtfReading, understandsTheSyntaxOfOtherWriters) {
    const struct {
        // \bin data is skipped by count, without looking at braces: after \bin3 and its space the
        // three bytes {\} go, leaving b. In the \pict case the two bytes }{ go, and the next }
        // closes the group; matching braces there would lose the b.
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1 a\\'e9\\'E9b\\'80}", QStringLiteral("aééb€")},
        {QByteArray("{\\rtf1 caf\xE9}"), QStringLiteral("café")},
        {"  \r\n{\\rtf1 ok}", QStringLiteral("ok")},
        {"{\\rtf1 \\u8364 ?x}", QStringLiteral("€x")},
        {"{\\rtf1\\uc2 \\u8364\\'80\\'80x}", QStringLiteral("€x")},
        {"{\\rtf1\\uc2 \\u8364??x}", QStringLiteral("€x")},
        {"{\\rtf1 {\\uc0\\u233}e}", QStringLiteral("ée")},
        {"{\\rtf1 {\\uc3 a}\\u233?b}", QStringLiteral("aéb")}, // \uc is scoped to its group
        {"{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("😀")},
        {"{\\rtf1 \\{\\}\\\\\\~\\-\\_}", QStringLiteral("{}\\\u00A0\u00AD\u2011")},
        {"{\\rtf1 a\\tab b\\line c}", QStringLiteral("a\tb\u2028c")},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         QStringLiteral("—–•‘’“”")},
        {"{\\rtf1 a\\par\\par b\\par}", QStringLiteral("a||b")},
        {"{\\rtf1 a\\\nb\\\r\nc}", QStringLiteral("a|b|c")},
        {"{\\rtf1 a\\sect b\\page c\\row d}", QStringLiteral("a|b|c|d")},
        {"{\\rtf1 a\r\nb\tc}", QStringLiteral("ab\tc")},
        {"{\\rtf1 a{\\*\\unknown {b} c}d}", QStringLiteral("ad")},
        {"{\\rtf1 a\\unknownword b\\zzz12 c}", QStringLiteral("abc")},
        {"{\\rtf1 a{\\unknowngroup b}c}", QStringLiteral("abc")},
        {"{\\rtf1 a\\bin3 {\\}b}", QStringLiteral("ab")},
        {"{\\rtf1 a{\\pict\\bin2 }{}b}", QStringLiteral("ab")},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}}}",
         QStringLiteral("lien")},
        {"{\\rtf1 {\\upr{ansi}{\\*\\ud{unicod\\u233?}}}}", QStringLiteral("unicodé")},
        {"{\\rtf1 a{\\v cach\\'e9}b}", QStringLiteral("ab")},
        {"{\\rtf1 {\\info{\\title t}}{\\stylesheet{s;}}{\\*\\generator g;}texte}",
         QStringLiteral("texte")},
        {"{\\rtf1 {\\header en-t\\'eate\\par}{\\footnote note}corps}", QStringLiteral("corps")},
        {"{\\rtf1 {\\pntext 1.\\tab}sans liste}", QStringLiteral("1.\tsans liste")},
        {"{\\rtf1 a}b}", QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on, so one run reports every failing row, with its input as
        // the label.
        EXPECT_EQ(readText(c.rtf), c.text) << c.rtf.toStdString();
    }
}

TEST(RtfReading, readsFontTablesWithoutEntryGroups) {
    QTextDocument document;
    // Here the entries are separated by semicolons alone, with no group around each font, so the
    // second \f1 declaration must not overwrite font 0. The first letter gets Arial through
    // \deff0, and \plain returns to that default after \f1, which is why c is Arial again. Family
    // words such as \fswiss must not end up in the name.
    Open_RichEdit(document, "{\\rtf1\\ansi\\deff0{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern\\fprq1 "
                            "Courier;}a\\f1 b\\plain c}");
    EXPECT_EQ(runHolding(document, 0, QStringLiteral("a")).family, QStringLiteral("Arial"));
    EXPECT_EQ(runHolding(document, 0, QStringLiteral("b")).family, QStringLiteral("Courier"));
    // The fixed pitch comes from the table entry, which declares \fmodern\fprq1.
    EXPECT_TRUE(runHolding(document, 0, QStringLiteral("b")).fixedPitch);
    EXPECT_EQ(runHolding(document, 0, QStringLiteral("c")).family, QStringLiteral("Arial"));
}

} // namespace
