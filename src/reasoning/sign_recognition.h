// Recognition of a sign or an exam typed in the physician's own words.
#pragma once

#include "reasoning/recognition_relevance.h"
#include "search/patient_context.h"

#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;
class RecognitionVocabulary;

// Lower-cases A to Z, drops punctuation and digits other than 2 (kept in "b2"), turns
// apostrophes into blanks, folds the common French accents and the ligatures œ and æ, and
// splits into words.
QStringList normalizePhrase(const QString& phrase);

enum class RecognitionReach {
    // Only the rows matching every meaningful word.
    EveryWord,
    // When no row matches every word, the rows matching the most of them.
    ClosestRows,
};

// The most words of a phrase the recognition reads: one sign is told in a few words, and a
// longer text would only cost time. The words beyond are left out.
inline constexpr qsizetype kMostPhraseWords = 30;

// What the physician reads when a phrase holds more than kMostPhraseWords words (wordCount).
QString phraseTooLongMessage(qsizetype wordCount);

// The most rows the closest-rows fallback offers.
inline constexpr int kClosestRowsShown = 15;

// The rows of table ("SC" or "EC") whose search words match every meaningful word of the
// phrase (its first kMostPhraseWords words), as their S texts without repetitions, most relevant first (rankByRelevance). The patient
// context narrows the vocabulary used to correct spelling, never the candidates themselves. When
// none matches every word and reach allows it, the rows matching the largest number of the words
// instead (one of them at least four letters long), most relevant first, at most kClosestRowsShown:
// ordinary phrases ("toux plus fréquente") qualify a sign the base lists without their qualifier.
// Throws DbError when the knowledge base cannot be read. This form reads the vocabulary by
// statements at each call.
QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient,
                        RecognitionReach reach = RecognitionReach::ClosestRows);
// The same, with the vocabulary's rows and what is derived from them kept in vocabulary from
// call to call: what the program uses, a keystroke costing no statement once they are read.
QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionVocabulary& vocabulary,
                        RecognitionReach reach = RecognitionReach::ClosestRows);

// What the kept-vocabulary recognition found, with the relevance of each candidate.
// A value typed with its measure ("fièvre 39,5") puts the sign its range names first; a normal
// value offers nothing and says so.
struct RankedRecognition {
    bool everyWord = false; // the candidates match every kept word, not only the most of them
    QList<RankedSign> candidates;
    bool normalValue = false;
    QStringList measured; // the candidates the typed value chose
};
RankedRecognition rankedRecognition(KbQuery& query, const QString& table_r, const QString& saisie_r,
                                    const PatientContext& patient,
                                    RecognitionVocabulary& vocabulary,
                                    RecognitionReach reach = RecognitionReach::ClosestRows);

} // namespace symptora
