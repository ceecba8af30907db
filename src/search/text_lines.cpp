/*
 * Cuts texts into lines, measures lines as one text and reads whole numbers. The three functions
 * share no state, and a number that cannot be read comes back as an empty optional.
 */
#include "search/text_lines.h"

#include <limits>

namespace symptora {

QStringList splitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        lines.append(text.mid(start, end - start).toString());
        // CR is skipped first and LF second, so CR LF counts as one line end, while LF CR counts
        // as two: "a\n\rb" gives "a", "" and "b".
        if (end < size && text[end] == u'\r') {
            ++end;
        }
        if (end < size && text[end] == u'\n') {
            ++end;
        }
        start = end;
    }
    return lines;
}

qint64 joinedLength(const QStringList& lines) {
    qint64 length = 0;
    for (const QString& line : lines) {
        length += line.size() + 2;
    }
    return length;
}

std::optional<qint64> parseWholeNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Blanks or a sign with no digit after them stop here; the loop below would otherwise let them
    // pass as 0.
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulated as a negative number so that the smallest value fits too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_sub_overflow(value, qint64(c - u'0'), &value)) {
            return std::nullopt;
        }
    }
    if (!negative) {
        // 9223372036854775808 without a minus ends here, since the smallest value has no positive
        // counterpart to negate into.
        if (value == std::numeric_limits<qint64>::min()) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

} // namespace symptora
