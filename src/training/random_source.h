// Where the clinical case quiz takes its chance from: the program's generator, seeded once at
// start, or a script in the tests.
#pragma once

#include <QRandomGenerator>

namespace symptora {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform whole number from 0 to bound - 1 (bound > 0).
    virtual int bounded(int bound) = 0;
};

class QtRandomSource final : public RandomSource {
public:
    explicit QtRandomSource(quint32 seed) : generator_(seed) {}
    int bounded(int bound) override { return static_cast<int>(generator_.bounded(bound)); }

private:
    QRandomGenerator generator_;
};

} // namespace symptora
