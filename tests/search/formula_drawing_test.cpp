/*
 * Draws formulas into a QTextDocument and reads back the text and the character formats. DrawSC
 * puts the signs on one line, DrawEC puts each exam in a bulleted list, and CleanEntry trims the
 * blanks of one entry. Where formats matter, fragments splits a block into single characters and
 * strongCharacters turns them into a mask to compare with the expected one.
 */
#include "search/formula_drawing.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// Must differ from kOperatorColour, or entries drawn in it would count as blue.
const QColor kText{0x10, 0x20, 0x30};

struct Fragment {
    QString text;
    bool blue;
    bool bold;
};

QList<Fragment> fragments(const QTextBlock& block) {
    QList<Fragment> out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        // One entry per character, so that adjacent runs of one format compare alike.
        for (const QChar c : text) {
            out.append({QString(c), format.foreground().color() == kOperatorColour,
                        format.fontWeight() == QFont::Bold});
        }
    }
    return out;
}

// The characters drawn blue and bold, as a text with blanks for the others.
QString strongCharacters(const QTextBlock& block) {
    QString marks;
    for (const Fragment& f : fragments(block)) {
        // The dot keeps one mark per character, so the mask lines up with the plain text.
        marks += (f.blue && f.bold) ? f.text : u"."_s;
    }
    return marks;
}

TEST(DrawSC, drawsOperatorsBoldBlueAndSticksEachClosingParenthesisToItsEntry) {
    QTextDocument document;
    DrawSC(document,
           {u"Toux"_s, u"and"_s, u"("_s, u" Fièvre  "_s, u"or"_s, u"Otalgie"_s, u")"_s, u"not"_s,
            u"Dysurie"_s},
           kText);
    EXPECT_EQ(document.toPlainText(), u"Toux and (Fièvre or Otalgie) not Dysurie "_s);
    // Operators keep their blank in bold blue; ")" goes before the entry's own blank.
    EXPECT_EQ(strongCharacters(document.firstBlock()),
              u"....."_s + u"and "_s + u"("_s + u"......."_s + u"or "_s + u"......."_s + u")"_s +
                  u"."_s + u"not "_s + u"........"_s);
    for (const Fragment& f : fragments(document.firstBlock())) {
        // Operators are bold, so a letter that is not bold belongs to an entry.
        if (f.text.at(0).isLetter() && !f.bold) {
            EXPECT_FALSE(f.blue) << "entries take the window's text colour";
        }
    }
}

TEST(DrawSC, placesTheClosingParenthesisOfAnEmptyGroupAfterABlank) {
    QTextDocument document;
    DrawSC(document, {u"("_s, u")"_s}, kText);
    EXPECT_EQ(document.toPlainText(), u"() "_s);
    // Drawn into the same document on purpose: the earlier "() " must be replaced, not extended.
    DrawSC(document, {u"A"_s, u")"_s, u")"_s}, kText);
    EXPECT_EQ(document.toPlainText(), u"A)) "_s);
}

TEST(CleanEntry, dropsALeadingBlankAndTwoTrailingBlanks) {
    // Three blanks give an empty text: one goes as the leading blank, the other two as the
    // trailing pair. A single trailing blank stays, as in "Toux ".
    const std::pair<QString, QString> cases[] = {
        {u" Toux  "_s, u"Toux"_s}, {u"Toux "_s, u"Toux "_s}, {u"   "_s, u""_s},
        {u" "_s, u""_s},           {u"Toux"_s, u"Toux"_s},
    };
    for (const auto& [entry, drawn] : cases) {
        EXPECT_EQ(CleanEntry(entry), drawn) << entry.toStdString();
    }
}

TEST(DrawEC, drawsEachExamOnItsOwnBulletedLine) {
    QTextDocument document;
    DrawEC(document, {u"and"_s, u"NFS : Normale"_s, u"not"_s, u"TDR : Positif"_s}, kText);
    // An "and" is left out because the separate lines already imply it; a "not" is drawn.
    EXPECT_EQ(document.toPlainText(), u"NFS : Normale\nnot TDR : Positif"_s);
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock first = document.firstBlock();
    const QTextBlock second = first.next();
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList(), second.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    // The 13 dots cover "TDR : Positif".
    EXPECT_EQ(strongCharacters(second), u"not "_s + QString(13, u'.'));

    DrawEC(document, {}, kText);
    EXPECT_TRUE(document.isEmpty());
    // The block that remains after an empty drawing must have left the bulleted list too.
    EXPECT_EQ(document.firstBlock().textList(), nullptr);
}

} // namespace
