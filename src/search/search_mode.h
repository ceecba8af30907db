// How a search runs: what it rebuilds (Dg) and how it ranks (CB_CLS).
#pragma once

namespace symptora {

// Dg: list mode rebuilds and ranks the diagnosis list; context mode only refreshes the
// suggestion lists.
enum class SearchMode { Context = 0, List = 1 };

// The items of CB_CLS, by index: "Tri par Prévalence", "Tri par Probabilité".
enum class SortCriterion { Prevalence = 0, Probability = 1 };

} // namespace symptora
