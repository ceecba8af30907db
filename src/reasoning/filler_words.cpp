/*
 * Removes from a typed phrase the words that qualify a finding, unless the knowledge base uses
 * them with that finding. The other words are looked up first, and the rows holding them all
 * decide which qualifiers stay. The list is changed in place and keeps its order.
 */
#include "reasoning/filler_words.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

// The comparison is exact, so the entries are written as a normalised phrase has them: lower case,
// no accents, "aujourd'hui" as two words.
bool isFillerWord(const QString& word) {
    static const QSet<QString> fillers = {
        // when, and for how long
        u"depuis"_s, u"hier"_s, u"avant"_s, u"veille"_s, u"matin"_s, u"soir"_s, u"jour"_s,
        u"jours"_s, u"j"_s, u"semaine"_s, u"semaines"_s, u"sem"_s, u"mois"_s, u"an"_s, u"ans"_s,
        u"annee"_s, u"annees"_s, u"heure"_s, u"heures"_s, u"h"_s, u"minute"_s, u"minutes"_s,
        u"min"_s, u"plusieurs"_s, u"quelques"_s, u"aujourd"_s, u"hui"_s, u"ce"_s, u"cette"_s,
        u"dernier"_s, u"derniere"_s, u"derniers"_s, u"dernieres"_s, u"recent"_s, u"recente"_s,
        u"soudain"_s, u"soudaine"_s,
        // which side
        u"droite"_s, u"droit"_s, u"droites"_s, u"droits"_s, u"gauche"_s, u"gauches"_s, u"cote"_s,
        u"cotes"_s, u"deux"_s, u"bilateral"_s, u"bilaterale"_s,
        // how strong
        u"intense"_s, u"intenses"_s, u"fort"_s, u"forte"_s, u"fortes"_s, u"important"_s,
        u"importante"_s, u"importantes"_s, u"violent"_s, u"violente"_s, u"leger"_s, u"legere"_s,
        u"modere"_s, u"moderee"_s, u"tres"_s, u"peu"_s, u"beaucoup"_s, u"assez"_s, u"gros"_s,
        u"grosse"_s, u"petit"_s, u"petite"_s};
    return fillers.contains(word);
}

void dropUnneededFillers(QList<WordForms>& words, RecognitionRows& source) {
    QList<WordForms> naming;
    for (const WordForms& word : words) {
        if (!isFillerWord(word.typed)) {
            naming.append(word);
        }
    }
    if (naming.isEmpty() || naming.size() == words.size()) {
        return; // nothing but qualifiers: they are all the physician typed
    }
    const QList<RecognitionRow> rows = source.holdingEvery(naming);
    words.removeIf([&](const WordForms& word) {
        if (!isFillerWord(word.typed)) {
            return false;
        }
        const QList<LikePattern> patterns = wordPatterns(word);
        // One row holding the word under any pattern is enough to keep it. Without rows none_of is
        // true, so every filler goes when nothing holds all the naming words.
        return std::none_of(rows.cbegin(), rows.cend(),
                            [&](const RecognitionRow& row) { return likeAny(patterns, row); });
    });
}

} // namespace symptora
