// One finished series as the score history keeps it, and the texts of its fields.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace symptora {

struct ScoreRecord {
    QString Date_Heure; // scoreTimestamp of the confirmation
    int J = 0;          // right answers
    int T = 0;          // cases in the series
    QString S;          // formatScore of the percentage
    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};

// A whole percentage as "00.0 %" with the French decimal comma: 5 → "05,0 %", 66 → "66,0 %".
QString formatScore(int percent);

// "dd/MM/yyyy", ten blanks, "hh:mm:ss".
QString scoreTimestamp(const QDateTime& at);
// The moment a timestamp names; nothing for any other text.
std::optional<QDateTime> parseScoreTimestamp(const QString& text);

// The record of a series of total cases with correct right answers, confirmed at.
ScoreRecord scoreRecord(int correct, int total, int percent, const QDateTime& at);

} // namespace symptora
