// The order in which recognised signs are offered, most relevant first: Enter takes the first.
#pragma once

#include "reasoning/recognition_rows.h"

#include <QList>
#include <QSet>
#include <QString>

namespace symptora {

struct RankedSign {
    QString sign;
    double score = 0; // higher is more relevant
};

// The distinct S texts of rows, most relevant first for the kept words of a phrase: the name
// that is the phrase itself, then names made only of the typed words, then by a score summing,
// over the words, the word's rarity among source's rows (inverse row frequency), doubled when
// the name holds the word, a quarter when only found inside a longer word, halved when only
// its spelling correction is found, and doubled again when the words stand in the order typed;
// then the shorter name. Ties keep the French reading order. stopWords are left out of names
// and search words.
QList<RankedSign> rankByRelevance(const QList<RecognitionRow>& rows, const QList<WordForms>& words,
                                  RecognitionRows& source, const QSet<QString>& stopWords);

} // namespace symptora
