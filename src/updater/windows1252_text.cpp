/*
 * Decodes byte by byte, using a table only where Windows-1252 and Latin-1 differ.
 */
#include "updater/windows1252_text.h"

#include <array>

namespace symptora::updater {

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the undefined positions, which keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test
        // below.
        const auto code = static_cast<unsigned char>(byte);
        char16_t mapped = code;
        // Byte 0x80 reads entry 0 and becomes U+20AC; 0x81 finds 0 and stays U+0081; 0xE9 is out
        // of range and stays U+00E9.
        if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80] != 0) {
            mapped = kHighControls[code - 0x80];
        }
        text.append(QChar(mapped));
    }
    return text;
}

} // namespace symptora::updater
