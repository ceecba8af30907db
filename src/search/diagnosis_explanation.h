// "Pourquoi ?": how a diagnosis of the list, or a near miss, got its score, what of the
// formula it does not list, which signs would rule it out, and what to look for next.
#pragma once

#include "search/diagnostic_search.h"
#include "search/row_scorer.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace symptora {

class DataRows;

inline constexpr int kSignsToLookFor = 5;

struct DiagnosisExplanation {
    QString name;
    bool nearMiss = false;
    QString missing; // for a near miss: the entry that left it out
    bool urgent = false;
    ScoreTrace trace; // prevalence, each entry it explains with its line, the shares, the total
    bool probability = false;
    QStringList unlisted;                              // the formula's entries it does not list
    QStringList starredSigns;                          // "not" before one of them removes it
    std::vector<std::pair<QString, qint64>> toLookFor; // its heaviest signs not in the formula
    QString percentage;                                // as its list shows it
};

// The explanation of name after the search that gave result for request (whose table must be
// the kept one, loaded). Nothing when name is neither a row of result nor one of its near
// misses. Throws ScoreFailure as the search does.
std::optional<DiagnosisExplanation> explainDiagnosis(const DataRows& table,
                                                     const SearchRequest& request,
                                                     const SearchResult& result,
                                                     const QString& name);

} // namespace symptora
