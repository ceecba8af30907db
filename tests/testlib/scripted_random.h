// Chance as a test scripts it: the values are used in turn.
#pragma once

#include "training/random_source.h"

#include <deque>

namespace symptora::test {

class ScriptedRandom final : public RandomSource {
public:
    // Each value is kept within the bound asked for; 0 once none is left.
    std::deque<int> values;
    // The bounds asked for, in order.
    std::deque<int> bounds;

    int bounded(int bound) override {
        bounds.push_back(bound);
        if (values.empty()) {
            return 0;
        }
        const int value = values.front();
        values.pop_front();
        return value % bound;
    }
};

} // namespace symptora::test
