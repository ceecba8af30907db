/*
 * Turns a typed finding into its words without the negation, plus a flag telling whether one was
 * taken out. The phrase is lower-cased and cut into words, then tried against two shapes in order:
 * a negation as first word, then a "ne" or "n'" completed further on. The first shape that fits
 * decides, and the remaining words are glued back together. When neither fits, the typed text goes
 * back untouched, capitals included.
 */
#include "reasoning/typed_negation.h"

#include <QRegularExpression>
#include <QStringList>

namespace symptora {

namespace {

// The word lists hold lower-case forms and straight apostrophes, so both changes must come before
// any comparison.
QString lowerWithPlainApostrophes(QString text) {
    text.replace(u'\u2019', u'\'');
    return text.toLower();
}

// Words that negate the finding they open; "de"/"d'" after them belongs to the negation.
const QStringList& openingNegations() {
    static const QStringList words = {
        QStringLiteral("pas"),    QStringLiteral("sans"),    QStringLiteral("aucun"),
        QStringLiteral("aucune"), QStringLiteral("absence"), QStringLiteral("jamais"),
        QStringLiteral("ni"),     QStringLiteral("non"),
    };
    return words;
}

// The second half of "ne ... pas" and its kin.
const QStringList& verbNegations() {
    static const QStringList words = {
        QStringLiteral("pas"),   QStringLiteral("jamais"), QStringLiteral("plus"),
        QStringLiteral("aucun"), QStringLiteral("aucune"), QStringLiteral("rien"),
        QStringLiteral("guère"), QStringLiteral("point"),
    };
    return words;
}

// Splits into words, "d'" and "n'" standing as words of their own.
QStringList tokens(const QString& lowered) {
    static const QRegularExpression token(QStringLiteral("[^\\s']+'|[^\\s']+"));
    QStringList words;
    for (auto it = token.globalMatch(lowered); it.hasNext();) {
        words.append(it.next().captured());
    }
    return words;
}

bool isPartitive(const QString& word) {
    return word == u"de" || word == u"d'" || word == u"du" || word == u"des";
}

QString joined(const QStringList& words) {
    QString text;
    for (const QString& word : words) {
        // No blank follows an apostrophe, so "d'" and "effort" come back as "d'effort".
        if (!text.isEmpty() && !text.endsWith(u'\'')) {
            text += u' ';
        }
        text += word;
    }
    return text;
}

} // namespace

TypedFinding readTypedNegation(const QString& typed) {
    QStringList words = tokens(lowerWithPlainApostrophes(typed));
    // A subject may come before the verb: "il ne tousse pas".
    qsizetype start = 0;
    if (words.size() > 2 && (words.at(0) == u"il" || words.at(0) == u"elle")) {
        start = 1;
    }
    if (words.size() <= start) {
        return {typed, false};
    }
    const QString& first = words.at(start);
    // A negation standing alone, such as "non", leaves nothing to negate and is returned as typed.
    if (start == 0 && openingNegations().contains(first) && words.size() > 1) {
        words.removeFirst();
        if (!words.isEmpty() && isPartitive(words.first())) {
            words.removeFirst();
        }
        return {joined(words), true};
    }
    if (first == u"ne" || first == u"n'") {
        // The search starts past the word after "ne", normally the verb. In "il n'a pas de
        // diarrhée", start is 1 and "pas" is found at 3; "pas" and "de" go, then everything up to
        // "n'", which leaves "a diarrhée".
        for (qsizetype i = start + 2; i < words.size(); ++i) {
            if (verbNegations().contains(words.at(i))) {
                words.removeAt(i);
                if (i < words.size() && isPartitive(words.at(i))) {
                    words.removeAt(i);
                }
                words = words.mid(start + 1);
                return {joined(words), true};
            }
        }
    }
    return {typed, false};
}

} // namespace symptora
