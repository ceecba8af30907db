/*
 * Converts a small markup to RTF and reads it back through the program's own RTF reader into a
 * text document. Checking blocks, fragments and lists, not RTF bytes, leaves the writer free to
 * change its encoding.
 */
#include "markup_rtf.h"
#include "records/rich_text_codec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::kbtool;

namespace {

// The markup goes through the program's own writer: what the program reads back is the text.
TEST(MarkupRtf, paragraphsBoldAndBulletsReadBackAsWritten) {
    // Two adjacent lines join into one paragraph with a space, and the empty line ends it. Braces
    // are RTF syntax and must be escaped; the Arabic letter lies outside the Western code pages.
    const QByteArray rtf = markupToRtf(
        {QStringLiteral("Une **fièvre** {élevée}"), QStringLiteral("sur deux lignes."), QString(),
         QStringLiteral("- Œdème \u0627"), QStringLiteral("- second point")});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));

    QTextDocument document;
    Open_RichEdit(document, rtf);
    ASSERT_GE(document.blockCount(), 3);
    const QTextBlock first = document.firstBlock();
    EXPECT_EQ(first.text(), QStringLiteral("Une fièvre {élevée} sur deux lignes."));
    bool boldFever = false;
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        // A fragment holds text of one format, so the bold word stands alone in its own; if it is
        // not found, boldFever stays false.
        if (it.fragment().text() == QStringLiteral("fièvre")) {
            boldFever = it.fragment().charFormat().fontWeight() >= QFont::Bold;
        }
    }
    EXPECT_TRUE(boldFever);
    const QTextBlock bullet = first.next();
    EXPECT_EQ(bullet.text(), QStringLiteral("Œdème \u0627"));
    // Without this check, two paragraphs outside any list would pass the next comparison as null
    // equals null.
    ASSERT_NE(bullet.textList(), nullptr);
    EXPECT_EQ(bullet.next().textList(), bullet.textList());
    EXPECT_EQ(bullet.next().text(), QStringLiteral("second point"));
}

} // namespace
