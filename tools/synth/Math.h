// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few transcendental functions the synthesiser needs, written out with
// plain IEEE arithmetic so that a rebuild gives the same bytes with any C
// library (the library's sin/exp/log may differ in the last bit between
// versions, and one such bit can move an 8-bit sample).

namespace vk::synth {

// sin(2π · turns), for any finite number of turns.
double sineTurns(double turns);

// 2 to the power x.
double exp2(double x);

// Base-2 logarithm of a positive x.
double log2(double x);

// e to the power x.
double exp(double x);

inline constexpr double pi = 3.14159265358979323846;

} // namespace vk::synth
