#include "core/windows1252.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(Windows1252, decodesTheHighControlsAndEncodesBack) {
    const QByteArray bytes("\x80\x92\x9C\xE9\xC8 ok", 8);
    const QString text = fromWindows1252(bytes);
    EXPECT_EQ(text, QStringLiteral("€’œéÈ ok"));
    EXPECT_EQ(toWindows1252(text), bytes);
    EXPECT_FALSE(toWindows1252(QChar(u'\u0627')).has_value());
    // U+0080 has no byte of its own: 0x80 is the euro sign.
    EXPECT_FALSE(toWindows1252(QChar(u'\u0080')).has_value());
    EXPECT_EQ(toWindows1252(QChar(u'\u0081')), std::optional<char>('\x81'));
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u0627")), QByteArray("a?"));
}

} // namespace
