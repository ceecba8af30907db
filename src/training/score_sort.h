// The order of the score history sorted on one of its columns.
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

namespace symptora {

// The columns of the score history, in order.
enum ScoreColumn { DateColumn = 0, CorrectColumn = 1, TotalColumn = 2, ScoreColumn = 3 };

// Compares two texts of column: dates and times chronologically, counts numerically, scores
// as text ignoring case ("100,0 %" before "20,0 %"). An empty text equals any other. Nothing
// when a text of a date or count column cannot be read.
std::optional<int> compareScoreTexts(int column, const QString& a, const QString& b);

// The row indices of keys (the column's texts, one per row) in their sorted order: each row
// in turn goes before the first row already placed that sorts after it, so rows that compare
// equal keep their order. Nothing, and no order, when a text cannot be read.
std::optional<std::vector<int>> scoreSortOrder(const QStringList& keys, int column, bool ascending);

} // namespace symptora
