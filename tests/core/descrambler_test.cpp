#include "core/descrambler.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

const QString kLineBreak{QChar(kLineBreakMarker)};
const QString kStar{QChar(kCharacteristicMarker)};
const QString kPlus{QChar(kSecondaryMarker)};

TEST(Descrambler, alphabetHas123DistinctCharactersAndNoMarker) {
    const QString& alphabet = descramblerAlphabet();
    EXPECT_EQ(alphabet.size(), 123);
    EXPECT_EQ(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 123);
    for (const char16_t marker : {kLineBreakMarker, kCharacteristicMarker, kSecondaryMarker}) {
        EXPECT_FALSE(alphabet.contains(QChar(marker)));
    }
    EXPECT_TRUE(alphabet.contains(u'\r'));
}

TEST(Descrambler, anEmptyKeyReturnsTheTextUnchanged) {
    const QString text =
        QStringLiteral("Toux\r") + kLineBreak + kStar + QStringLiteral("Fièvre") + kPlus;
    for (const bool reverse : {false, true}) {
        for (const bool marks : {false, true}) {
            EXPECT_EQ(Descramble(text, QString(), reverse, marks), text);
        }
    }
    EXPECT_EQ(Descramble(QString(), QStringLiteral("B"), false, true), QString());
}

TEST(Descrambler, aOneCharacterKeyShiftsEveryAlphabetCharacterBack) {
    // "B" has index 1: every alphabet character moves back by one, wrapping at the start.
    const QString& alphabet = descramblerAlphabet();
    EXPECT_EQ(Descramble(QStringLiteral("BCD"), QStringLiteral("B"), false, true),
              QStringLiteral("ABC"));
    EXPECT_EQ(Descramble(QStringLiteral("A"), QStringLiteral("B"), false, true),
              QString(alphabet.back()));
    // A carriage return is an alphabet character like any other; "@" and "_" are not.
    EXPECT_EQ(Descramble(QStringLiteral("\r@_"), QStringLiteral("B"), false, true),
              QString(alphabet.at(alphabet.indexOf(u'\r') - 1)) + QStringLiteral("@_"));
}

TEST(Descrambler, markersBecomeLineFeedsAndMarksOnlyInMarksMode) {
    const QString text = QStringLiteral("A") + kStar + QStringLiteral("B") + kPlus +
                         QStringLiteral("C") + kLineBreak + QStringLiteral("D");
    // Key "A" has index 0: the letters stay, only the markers act.
    EXPECT_EQ(Descramble(text, QStringLiteral("A"), false, true), QStringLiteral("A*B+C\nD"));
    EXPECT_EQ(Descramble(text, QStringLiteral("A"), false, false), QStringLiteral("ABC\nD"));
}

TEST(Descrambler, theKeyRestartsAtEachLineForwardAndRunsOnWhenReversed) {
    // Key "BC" is used from its last character: C (2), then B (1).
    const QString text = QStringLiteral("DD") + kLineBreak + QStringLiteral("DD");
    EXPECT_EQ(Descramble(text, QStringLiteral("BC"), false, true), QStringLiteral("BC\nBC"));
    // Reversed, the marker takes a key position and the key goes on across the line.
    EXPECT_EQ(Descramble(text, QStringLiteral("BC"), true, true), QStringLiteral("BC\nCB"));
}

} // namespace
