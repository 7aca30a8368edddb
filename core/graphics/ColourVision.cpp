// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace vk::colour {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
constexpr Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row gives one output channel from linear red, green and blue. The rows of these matrices
// sum to about 1, so greys stay grey.
constexpr Matrix protan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix deutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix tritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The straight branch replaces the cube root near black, where that grows too steep. Both branches
// give 24/116 at epsilon, so there is no jump.
double labF(double t)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

constexpr double pi = 3.14159265358979323846;

double degrees(double radians) { return radians * 180.0 / pi; }
double radians(double degrees) { return degrees * pi / 180.0; }

} // namespace

// Input is not clamped here; negative values take the straight branch, so pow never sees a
// negative base.
double toLinear(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double toEncoded(double linear)
{
    // Matrix results can fall outside 0 to 1; each channel is cut to the nearest end, so such
    // colours do not survive a round trip.
    linear = clamp01(linear);
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

Rgb toLinear(const Rgb& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }
Rgb toEncoded(const Rgb& c) { return {toEncoded(c.r), toEncoded(c.g), toEncoded(c.b)}; }

// Returns a reference to a constant that lives for the whole run; normal vision gets the identity
// matrix.
const Matrix& simulationMatrix(Vision vision)
{
    switch (vision) {
    case Vision::Protan: return protan;
    case Vision::Deutan: return deutan;
    case Vision::Tritan: return tritan;
    case Vision::Normal: break;
    }
    return identity;
}

Rgb simulate(Vision vision, const Rgb& encoded)
{
    const Matrix& m = simulationMatrix(vision);
    // The matrices apply to linear light, so the colour is decoded before and encoded again after.
    const Rgb c = toLinear(encoded);
    const Rgb seen{m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b, m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
                   m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
    return toEncoded(seen);
}

Lab toLab(const Rgb& encoded)
{
    const Rgb c = toLinear(encoded);
    // sRGB primaries, D65 white.
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    // Dividing by the white point makes white come out as l = 100 with a and b near 0.
    const double fx = labF(x / 0.95047);
    const double fy = labF(y / 1.0);
    const double fz = labF(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Rgb fromLab(const Lab& lab)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // Undoes labF, choosing the branch by the cube of f, since the original ratio is not known
    // yet.
    auto inverse = [&](double f) { return f * f * f > epsilon ? f * f * f : (116.0 * f - 16.0) / kappa; };
    const double fy = (lab.l + 16.0) / 116.0;
    const double x = 0.95047 * inverse(fy + lab.a / 500.0);
    // The limit, kappa times epsilon, is a lightness of 8, the same point at which labF changes
    // branch.
    const double y = lab.l > kappa * epsilon ? fy * fy * fy : lab.l / kappa;
    const double z = 1.08883 * inverse(fy - lab.b / 200.0);
    const Rgb linear{3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                     0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    return toEncoded(linear);
}

// Sharma, Wu and Dalal (2005), with kL = kC = kH = 1.
double ciede2000(const Lab& p, const Lab& q)
{
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Near grey g approaches 0.5 and stretches a by half; for strong colours it approaches 0. The
    // constant term keeps the divisor above zero when both colours are grey.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a;
    const double a2 = (1.0 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b);
    const double cp2 = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        // A grey has no hue and gets 0, which the mean hue below relies on.
        if (a == 0 && b == 0)
            return 0.0;
        const double h = degrees(std::atan2(b, a));
        // atan2 gives -180 to 180; this moves it to 0 to 360, so -30 becomes 330.
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1);
    const double h2 = hue(q.b, a2);

    const double dL = q.l - p.l;
    const double dC = cp2 - cp1;
    double dh = 0;
    // The product is 0 when either colour is grey, and then the hue difference stays 0.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // Takes the shorter way round the circle: from 350 to 10 is -340, which becomes 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));

    const double lMean = (p.l + q.l) / 2.0;
    const double cpMean = (cp1 + cp2) / 2.0;
    // The sum is left unhalved when one colour is grey: the grey adds 0, so the result is the
    // other colour's hue.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Hues more than half a circle apart need the mean on the short side: 350 and 10 give (360
        // - 360) / 2 = 0, not 180.
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360)
            hMean = (h1 + h2 + 360) / 2.0;
        else
            hMean = (h1 + h2 - 360) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
        0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    // A bell curve around hue 275, in the blues, with a peak of 30; far from there it makes rt
    // vanish.
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    // The lightness divisor is 1 at a mean of 50 and grows towards both ends, to about 1.75 at
    // 100, so equal steps count for less there.
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
    const double tl = dL / sl;
    const double tc = dC / sc;
    const double th = dH / sh;
    // The last term couples chroma and hue and can be negative, so the result is not a plain sum
    // of squares.
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

} // namespace vk::colour
