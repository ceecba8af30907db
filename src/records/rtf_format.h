// What the RTF reader and writer agree on: units, bounds and the list kinds with their markers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextListFormat>
#include <optional>

namespace symptora::rtf {

// Documents measure in pixels at 96 dots per inch, RTF in twips (1/1440 inch).
inline constexpr double kTwipsPerPixel = 15.0;

// Word's own bound on indents and spacing (22 inches); it also keeps hostile numbers harmless.
inline constexpr int kMaxTwips = 31680;

// Deepest list nesting (indent levels), whether stated by \ilvl or found from the margin.
inline constexpr int kMaxListIndent = 64;

// Font sizes in half-points, within what word processors accept.
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 3276;

// Text as a document may hold it: without the characters that would break the document's
// structure (block and frame separators, object placeholders) or mean nothing in a note
// (controls other than tab), and with lone surrogate halves replaced.
QString cleanText(const QString& text);

// One kind of list: its style and the texts around the number.
struct ListShape {
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    QString prefix;
    QString suffix;

    friend bool operator==(const ListShape&, const ListShape&) = default;
};

bool isBulletStyle(QTextListFormat::Style style);

// How RTF draws a bullet style: a font face, its character set and the character's byte.
struct BulletGlyph {
    QString fontFamily;
    int charset = 0;
    unsigned char byte = 0;
};

BulletGlyph bulletGlyph(QTextListFormat::Style style);

// The bullet style that a marker stands for, as word processors write them (symbol fonts
// included, read through Windows-1252 or as their private-use code points).
QTextListFormat::Style bulletStyleFor(const QString& marker);

// Word's numbering codes (\levelnfc): nothing for "no marker".
std::optional<QTextListFormat::Style> styleForNumberFormat(int numberFormat);

// The control word of a numbered style in a \pn group, and back.
QByteArray pnWordFor(QTextListFormat::Style style);
std::optional<QTextListFormat::Style> styleForPnWord(QByteArrayView word);

} // namespace symptora::rtf
