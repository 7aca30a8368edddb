// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour science for the colour choices: sRGB to CIELAB, the CIEDE2000
// colour difference, and how a colour looks to an eye that sees fewer
// colours. The simulation is Machado, Oliveira and Fernandes (2009) at full
// severity, applied to linear-light sRGB as their model is defined.

#include <array>

namespace vk::colour {

// Components 0 to 1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Lab {
    double l = 0, a = 0, b = 0;
};

enum class Vision { Normal, Protan, Deutan, Tritan };

double toLinear(double encoded);
double toEncoded(double linear);
Rgb toLinear(const Rgb& encoded);
Rgb toEncoded(const Rgb& linear);

// A colour as an eye of this kind sees it, as the sRGB colour that a normal
// eye would see the same way (encoded, clamped to the gamut).
Rgb simulate(Vision vision, const Rgb& encoded);
// The simulation matrix, for linear-light sRGB.
const std::array<std::array<double, 3>, 3>& simulationMatrix(Vision vision);

Lab toLab(const Rgb& encoded);
// Back to encoded sRGB, clamped to the gamut.
Rgb fromLab(const Lab& lab);
double ciede2000(const Lab& first, const Lab& second);

} // namespace vk::colour
