/*
 * Builds the texts of a score record; one format string serves both writing and reading
 * timestamps, so the two must change together.
 */
#include "training/score_record.h"

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

const QString kTimestampFormat = u"dd/MM/yyyy          hh:mm:ss"_s;

} // namespace

QString formatScore(int percent) {
    // Two digits is a minimum width, so 100 gives "100,0 %"; the decimal is fixed text.
    return u"%1,0 %"_s.arg(percent, 2, 10, QChar(u'0'));
}

QString scoreTimestamp(const QDateTime& at) {
    return at.toString(kTimestampFormat);
}

std::optional<QDateTime> parseScoreTimestamp(const QString& text) {
    const QDateTime at = QDateTime::fromString(text, kTimestampFormat);
    if (!at.isValid()) {
        return std::nullopt;
    }
    return at;
}

ScoreRecord scoreRecord(int correct, int total, int percent, const QDateTime& at) {
    return {scoreTimestamp(at), correct, total, formatScore(percent)};
}

} // namespace symptora
