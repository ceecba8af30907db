// Word similarity used to recognise signs, exams and pathology names typed with mistakes.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

// Distance of two texts compared character by character (case and accents count): 0.5 for
// two equal non-empty texts, more as they differ. Never call it with two empty texts.
double SmartDistance(const QString& a, const QString& b);

// 100 × (1 − distance), the distance first rounded to single precision: at most 50.
double SmartSimilarity(const QString& a, const QString& b);

// The words of a text, once each (ignoring case) and sorted ignoring case: what
// BestWordMatch compares against. Prepare it once when many words are matched to one text.
QStringList distinctSortedWords(const QString& text);

// The word of the text most similar to word (similarity above 35, earlier word on a tie),
// or word itself when none is similar enough.
QString BestWordMatch(const QString& text, const QString& word);
QString BestWordMatch(const QStringList& preparedWords, const QString& word);

} // namespace symptora
