// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a description into samples: every voice is rendered and mixed, the
// mix is faded in and out and scaled to its peak level, then stored as
// unsigned 8-bit samples around the silent level 128.

#include "tools/synth/Description.h"

#include <cstdint>
#include <vector>

namespace vk::synth {

// The mix in [-level, level], ends faded to exactly 0.
std::vector<double> renderMix(const Description& description);

// renderMix stored as 8-bit samples: 128 is silence, 128 ± 127 full scale.
std::vector<std::uint8_t> renderSamples(const Description& description);

// The envelope's gain at time t of a span of the given duration.
double envelopeGain(const Envelope& envelope, double t, double duration);

} // namespace vk::synth
