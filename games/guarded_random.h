#pragma once

#include "shell/platform.h"

#include <stdexcept>

// The generators redraw until a problem fits, which a real generator always
// reaches within a few thousand values. A source that repeats itself for ever
// (a scripted test double that ran out of values) would hang the screen
// instead, so past this many values of one problem the generator gives up loudly.
class GuardedRandom final : public RandomSource {
public:
    static constexpr long long max_draws = 10'000'000;

    explicit GuardedRandom(RandomSource& source) : source_(source) {}

    double next() override
    {
        if (++draws_ > max_draws)
            throw std::runtime_error("the random source keeps repeating values that fit no problem");
        return source_.next();
    }
    void reseed() override { source_.reseed(); }

private:
    RandomSource& source_;
    long long draws_ = 0;
};
