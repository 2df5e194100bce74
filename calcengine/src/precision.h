// Results leave the engine with the seven significant digits that the
// program's data file keeps, so that a run read back from its file equals
// the run as computed (the model is not accurate to more).
#pragma once

#include <array>
#include <cmath>
#include <type_traits>

namespace tq {

constexpr int kPowerRange = 400;
using PowerTable = std::array<double, 2 * kPowerRange + 1>;
// Kept through exit, as workers may still round with it.
static_assert(std::is_trivially_destructible_v<PowerTable>);

// 10^k as std::pow gives it (the same bits), looked up: every point of
// every curve needs two.
inline double powerOfTen(int k) {
    constexpr int range = kPowerRange;
    static const PowerTable table = [] {
        PowerTable t{};
        for (int i = -range; i <= range; ++i) t[static_cast<size_t>(i + range)] = std::pow(10.0, i);
        return t;
    }();
    return k < -range || k > range ? std::pow(10.0, k) : table[static_cast<size_t>(k + range)];
}

// The float nearest to v rounded to seven significant digits; 0 for a value
// that is not finite.
inline float sevenDigits(double v) {
    if (!std::isfinite(v) || v == 0.0) return 0.0f;
    v = std::fmax(-3.4e38, std::fmin(3.4e38, v));
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // Scale so that seven digits stand before the point, in two steps to
    // stay in range for tiny and huge values.
    const double s1 = powerOfTen(6 - e - (6 - e) / 2), s2 = powerOfTen((6 - e) / 2);
    return static_cast<float>(std::nearbyint(v * s1 * s2) / s2 / s1);
}

}  // namespace tq
