// Keyed substitution that turns scrambled knowledge texts back into readable text.
#pragma once

#include <QString>

namespace symptora {

// The 123 characters of the substitution, each at its index.
const QString& descramblerAlphabet();

// Markers standing, in a scrambled text, for a line break, "*" and "+".
constexpr char16_t kLineBreakMarker = u'\u00A4';      // ¤
constexpr char16_t kCharacteristicMarker = u'\u00B6'; // ¶
constexpr char16_t kSecondaryMarker = u'\u00A7';      // §

// Returns text unchanged when key is empty. Otherwise shifts every alphabet character back
// by the index of the current key character (the key read from its last character), turns
// markers into a line feed, "*" or "+" (the two sign marks only when marks is true), and
// restarts the key after each marker unless the text is read reversed.
QString Descramble(const QString& text, const QString& key, bool reverse, bool marks);

// The knowledge-base key: empty, so stored texts are used as they are.
inline QString knowledgeBaseKey() {
    return QString();
}

} // namespace symptora
