#pragma once

// A real pseudo-random source with a fixed seed, for tests and benchmarks that
// look at many generated problems and must give the same result every run.

#include <cstdint>
#include <random>

#include "shell/platform.h"

namespace test_support {

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    // 53 random bits, so the value is never 1.0.
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void reseed() override {}

private:
    std::mt19937_64 engine_;
};

} // namespace test_support
