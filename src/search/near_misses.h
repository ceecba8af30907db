// "Diagnostics proches": the pathologies, allowed for the patient, that one asserted entry of
// the formula left out, so that no diagnosis the formula drops vanishes without a word.
#pragma once

#include "search/diagnostic_search.h"
#include "search/formula_query.h"

#include <vector>

namespace symptora {

class DataRows;

inline constexpr int kMaxNearMisses = 20;

// The near misses of a list-mode search of two or more asserted entries (signs neither after
// "not" nor "ignore", exams not after "not"): the rows of the table that fail the condition
// but satisfy it once exactly one asserted entry is taken as satisfied, labelled with that
// entry, scored as if it were ignored, best first, at most kMaxNearMisses. Their percentage is
// the score x 99 / the best score of main (the list the condition gave), or / the best near
// miss when main is empty. Throws ScoreFailure as the search does.
// The sign formula with the entry at element marked ignored: it no longer adds its weight,
// and still counts in the sign share as an ignored sign does.
QStringList withEntryIgnored(QStringList scList, int element);

std::vector<NearMiss> findNearMisses(const DataRows& table, const Condition& condition,
                                     const SearchRequest& request,
                                     const std::vector<DiagnosisRow>& main);

} // namespace symptora
