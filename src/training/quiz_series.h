// The count of a series of clinical cases: how many cases, how many drawn, how many right.
#pragma once

#include <QString>

namespace symptora {

class QuizSeries {
public:
    // What pressing the marking button did.
    enum class Marking {
        Ignored,    // no case on screen, or this case was marked already
        Counted,    // the answer was counted, the series goes on
        SeriesOver, // the last case was marked
    };

    // A new series of length cases, none drawn yet.
    void restart(int length);

    int length() const { return length_; }
    int caseNumber() const { return caseNumber_; }
    int correct() const { return correct_; }
    // "case number/length", as the progression label shows it.
    QString progression() const;

    // Whether another case may be drawn.
    bool hasNextCase() const { return caseNumber_ < length_; }
    // A case was drawn and is on screen, not marked yet.
    void caseDrawn();
    // Marks the case on screen once: a right answer counts.
    Marking mark(bool right);
    // Percentage of right answers, truncated; 0 for a series of no case.
    int score() const;

private:
    int length_ = 0;
    int caseNumber_ = 0;
    int correct_ = 0;
    bool marked_ = true;
};

} // namespace symptora
