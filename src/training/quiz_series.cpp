/*
 * Keeps the tally of one series: restart first, then caseDrawn and mark in turn, with marked_
 * letting each drawn case count once.
 */
#include "training/quiz_series.h"

namespace symptora {

void QuizSeries::restart(int length) {
    length_ = length;
    caseNumber_ = 0;
    correct_ = 0;
    marked_ = true;
}

QString QuizSeries::progression() const {
    return QString::number(caseNumber_) + u'/' + QString::number(length_);
}

void QuizSeries::caseDrawn() {
    ++caseNumber_;
    marked_ = false;
}

QuizSeries::Marking QuizSeries::mark(bool right) {
    if (caseNumber_ == 0 || marked_) {
        return Marking::Ignored;
    }
    marked_ = true;
    if (right) {
        ++correct_;
    }
    return caseNumber_ >= length_ ? Marking::SeriesOver : Marking::Counted;
}

int QuizSeries::score() const {
    // Multiplying before dividing keeps the percentage: 2 right of 3 gives 200 / 3 = 66.
    return length_ > 0 ? correct_ * 100 / length_ : 0;
}

} // namespace symptora
