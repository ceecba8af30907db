/*
 * Undoes a keyed shift over a fixed alphabet, one character at a time. Descramble walks the text
 * and the reversed key side by side, looks both characters up in the shared alphabet and handles
 * the markers apart from it.
 */
#include "core/descrambler.h"

#include <algorithm>

namespace symptora {

// The order is part of the text format: moving or inserting a character changes what existing
// texts decode to.
const QString& descramblerAlphabet() {
    // Capitals, small letters, digits, punctuation, blank, carriage return, accented letters,
    // Arabic letters, a bullet and the two direction marks: 123 distinct characters.
    static const QString alphabet = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "abcdefghijklmnopqrstuvwxyz"
        "0123456789"
        ".,;:!?'\"()-/%"
        " \r"
        "\u00E0\u00E2\u00E4\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF\u00F4\u00F6\u00F9\u00FB"
        "\u00FC\u00C0\u00C2\u00C7\u00C8\u00C9\u00CA\u00CE\u00D4\u00DB\u0152\u0153"
        "\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635"
        "\u0636\u0637\u0638"
        "\u2022\u200E\u200F");
    return alphabet;
}

QString Descramble(const QString& text, const QString& key, bool reverse, bool marks) {
    // The loop reads k.at(0) at the latest after a wrap, so the key must hold at least one
    // character.
    if (key.isEmpty()) {
        return text;
    }
    const QString& alphabet = descramblerAlphabet();
    const qsizetype size = alphabet.size();
    QString k = key;
    std::reverse(k.begin(), k.end());
    QString t = text;
    if (reverse) {
        std::reverse(t.begin(), t.end());
    }
    QString out;
    out.reserve(t.size());
    qsizetype j = 0; // 0-based position in k
    for (const QChar c : t) {
        if (j >= k.size()) {
            j = 0;
        }
        const qsizetype keyIndex = alphabet.indexOf(k.at(j));
        const qsizetype index = alphabet.indexOf(c);
        const char16_t u = c.unicode();
        const bool isMarker =
            u == kLineBreakMarker || u == kCharacteristicMarker || u == kSecondaryMarker;
        if (index >= 0) {
            // The second modulo keeps the index in range when the shift is negative: text 'A' (0)
            // with key 'C' (2) gives -2, then 121 of 123.
            out.append(alphabet.at(((index - keyIndex) % size + size) % size));
        } else if (!isMarker) {
            out.append(c);
        }
        // Characters outside the alphabet are copied as they are, yet they use up a key position
        // too.
        ++j;
        if (u == kLineBreakMarker) {
            out.append(u'\n');
        } else if (u == kCharacteristicMarker && marks) {
            out.append(u'*');
        } else if (u == kSecondaryMarker && marks) {
            out.append(u'+');
        }
        // This comes after the increment, so the character following a marker meets k.at(0), even
        // when marks is false and no sign was written.
        if (isMarker && !reverse) {
            j = 0;
        }
    }
    return out;
}

} // namespace symptora
