// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Math.h"

#include <cmath>

namespace vk::synth {

double sineTurns(double turns)
{
    // Reduce to [-0.5, 0.5) turns, then fold onto [-0.25, 0.25], where the
    // odd Taylor series up to x^19 is as accurate as a double.
    double t = turns - std::floor(turns);
    if (t >= 0.5)
        t -= 1.0;
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = 2.0 * pi * t;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 9; ++n) {
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double exp2(double x)
{
    const double whole = std::floor(x);
    const double y = (x - whole) * 0.69314718055994530942; // ln 2
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term = term * y / static_cast<double>(n);
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(whole));
}

double log2(double x)
{
    int exponent = 0;
    double m = std::frexp(x, &exponent); // m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --exponent;
    }
    // ln m = 2 atanh(s) with |s| <= 0.172, so a short series suffices.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double power = s;
    double sum = 0.0;
    for (int k = 0; k <= 12; ++k) {
        sum += power / static_cast<double>(2 * k + 1);
        power *= s2;
    }
    return static_cast<double>(exponent) + 2.0 * sum * 1.44269504088896340736; // 1 / ln 2
}

double exp(double x) { return exp2(x * 1.44269504088896340736); }

} // namespace vk::synth
