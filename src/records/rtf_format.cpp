/*
 * Translates between Qt's list styles and the ways RTF expresses them (pn words, numeric level
 * codes, marker characters), and filters text before it enters a document. The functions share no
 * changing state. Unfamiliar input mostly meets a fallback: decimal numbers for an unlisted code,
 * a disc for an unlisted marker; only an unlisted pn word gives an empty result.
 */
#include "records/rtf_format.h"

#include <array>
#include <utility>

namespace symptora::rtf {

namespace {

// Searched from the top in both directions, so order matters: ListDecimal appears three times, and
// pndec must stay first to be the word written for it.
constexpr std::array<std::pair<const char*, QTextListFormat::Style>, 7> kPnWords = {{
    {"pndec", QTextListFormat::ListDecimal},
    {"pnlcltr", QTextListFormat::ListLowerAlpha},
    {"pnucltr", QTextListFormat::ListUpperAlpha},
    {"pnlcrm", QTextListFormat::ListLowerRoman},
    {"pnucrm", QTextListFormat::ListUpperRoman},
    // Ordinal and cardinal numbering have no equivalent: plain numbers are the nearest.
    {"pnord", QTextListFormat::ListDecimal},
    {"pncard", QTextListFormat::ListDecimal},
}};

} // namespace

QString cleanText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // U+2029, U+FDD0 and U+FDD1 are QTextDocument's own block and frame marks. U+2028 passes,
        // so line breaks within a paragraph survive.
        if ((u < 0x20 && u != u'\t') || u == 0x7F || u == QChar::ParagraphSeparator ||
            u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter) {
            continue;
        }
        // A proper pair is copied whole and the index moves past its second half: D83D DE00 stays
        // as it is, while D83D alone becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c).append(text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            clean.append(QChar::ReplacementCharacter);
        } else {
            clean.append(c);
        }
    }
    return clean;
}

bool isBulletStyle(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// bulletStyleFor turns each of these bytes back into the style it came from. Numbered styles fall
// to the default and get the disc's glyph.
BulletGlyph bulletGlyph(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return {QStringLiteral("Courier New"), 0, 'o'};
    case QTextListFormat::ListSquare:
        return {QStringLiteral("Wingdings"), 2, 0xA7};
    default:
        return {QStringLiteral("Symbol"), 2, 0xB7};
    }
}

QTextListFormat::Style bulletStyleFor(const QString& marker) {
    for (const QChar c : marker) {
        switch (c.unicode()) {
        case u'o':
        case 0x25CB: // white circle
        case 0x25E6: // white bullet
        case 0xF06F: // Wingdings 'o'
            return QTextListFormat::ListCircle;
        case 0x00A7: // Wingdings square, read as Windows-1252
        case 0xF0A7:
        case 0x25A0: // black square
        case 0x25AA: // small black square
        case 0xF06E: // Wingdings 'n'
            return QTextListFormat::ListSquare;
        // Blanks are passed over, so the first other character decides: a tab then o gives a
        // circle, and an empty or blank marker ends as a disc.
        case u' ':
        case u'\t':
            continue;
        default:
            return QTextListFormat::ListDisc;
        }
    }
    return QTextListFormat::ListDisc;
}

std::optional<QTextListFormat::Style> styleForNumberFormat(int numberFormat) {
    switch (numberFormat) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    case 255:
        // Empty means no marker at all, unlike an unlisted code such as 0, which gives decimal
        // numbers.
        return std::nullopt;
    default:
        return QTextListFormat::ListDecimal;
    }
}

QByteArray pnWordFor(QTextListFormat::Style style) {
    for (const auto& [word, known] : kPnWords) {
        if (known == style) {
            return QByteArray(word);
        }
    }
    // Bullet styles are not in kPnWords and end here too, so isBulletStyle has to tell them apart
    // beforehand.
    return QByteArrayLiteral("pndec");
}

std::optional<QTextListFormat::Style> styleForPnWord(QByteArrayView word) {
    for (const auto& [name, style] : kPnWords) {
        if (word == name) {
            return style;
        }
    }
    return std::nullopt;
}

} // namespace symptora::rtf
