#include "markup_rtf.h"

#include <gtest/gtest.h>

using namespace symptora::kbtool;

namespace {

TEST(MarkupRtf, writesParagraphsBoldBulletsAndEscapes) {
    const QByteArray rtf =
        markupToRtf({QStringLiteral("Une **fièvre** {élevée}"), QStringLiteral("sur deux lignes."),
                     QString(), QStringLiteral("- Œdème \u0627")});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("Une \\b fi\\'e8vre\\b0  \\{\\'e9lev\\'e9e\\} sur deux lignes.\\par"));
    EXPECT_TRUE(rtf.contains("\\pnlvlblt"));
    EXPECT_TRUE(rtf.contains("\\'8cd\\'e8me \\u1575?\\par"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

} // namespace
