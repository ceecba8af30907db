// What the clinical case quiz asks of its window: the end-of-series window.
#pragma once

#include <QString>

namespace symptora {

// The result handed to the end-of-series window.
struct SeriesResult {
    int correct = 0;
    int total = 0;
    int score = 0; // percentage, truncated
};

class QuizView {
public:
    virtual ~QuizView() = default;
    // Shows the result modal; the window's OK confirms it through the quiz.
    virtual void showSeriesEnd(const SeriesResult& result) = 0;
};

} // namespace symptora
