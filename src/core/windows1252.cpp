#include "core/windows1252.h"

#include <array>

namespace symptora {

namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five undefined positions.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code <= 0x9F) {
            const char16_t mapped = kHighControls[code - 0x80];
            // Undefined positions keep their byte value, as the platform's converter does.
            text.append(QChar(mapped != 0 ? mapped : char16_t(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
    }
    return text;
}

std::optional<char> toWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<char>(u);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u && u != 0) {
            return static_cast<char>(0x80 + i);
        }
    }
    // A C1 control survives only at the five undefined positions, which decode back to it.
    if (u >= 0x80 && u <= 0x9F && kHighControls[u - 0x80] == 0) {
        return static_cast<char>(u);
    }
    return std::nullopt;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        bytes.append(toWindows1252(c).value_or('?'));
    }
    return bytes;
}

} // namespace symptora
