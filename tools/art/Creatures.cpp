// SPDX-License-Identifier: GPL-3.0-or-later
// The ghost: a round sheet ghost with a scalloped hem that ripples between
// the two poses, and big eyes that look where it is going.

#include "tools/art/Pictures.h"

#include <cmath>

namespace vk::art {

namespace {

Canvas ghostFrame(const ColourTable& c, int direction, int pose)
{
    Canvas g(32, 32);
    const int bob = pose == 0 ? 0 : -1;
    const double cx = 15.5;
    const double cy = 13.0 + bob;
    // Body: a dome over a skirt whose hem has three scallops.
    for (int y = 0; y < 32; ++y)
        for (int x = 5; x <= 26; ++x) {
            const double dx = (x + 0.5 - cx) / 11.0;
            const double dy = (y + 0.5 - cy) / 11.0;
            const bool dome = y + 0.5 < cy && dx * dx + dy * dy <= 1.0;
            const double phase = pose == 0 ? 0.0 : 3.6;
            const double hem = 26.0 + bob + 1.6 * std::cos(2 * M_PI * (x - 5 + phase) / 7.34);
            const bool skirt = y + 0.5 >= cy && y + 0.5 <= hem;
            if (!dome && !skirt)
                continue;
            // Light from the upper left; the hem and the right side in shade.
            const double light = -(x - cx) * 0.09 - (y - cy) * 0.07;
            int shade = 7;
            if (light > 0.9)
                shade = 9;
            else if (light > 0.45)
                shade = 8;
            else if (light < -0.95)
                shade = 5;
            else if (light < -0.45)
                shade = 6;
            if (y + 0.5 > hem - 1.2)
                shade = std::min(shade, 5);
            g.set(x, y, c("ghost", shade));
        }
    // Eyes: whites with pupils turned the way the ghost is heading.
    const int ex = direction == 0 ? 2 : direction == 2 ? -2 : 0;
    const int ey = direction == 3 ? -2 : direction == 1 ? 1 : 0;
    const int px = direction == 0 ? 1 : direction == 2 ? -1 : 0;
    const int py = direction == 3 ? -1 : direction == 1 ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        const double eyeX = (side == 0 ? 11.5 : 19.5) + ex;
        const double eyeY = 12.5 + ey + bob;
        g.ellipse(eyeX, eyeY, 3.0, 3.6, c("ink", 1));
        g.ellipse(eyeX, eyeY, 2.2, 2.8, c("grey", 11));
        const int pX = static_cast<int>(std::floor(eyeX)) - 1 + px;
        const int pY = static_cast<int>(std::floor(eyeY)) - 1 + py;
        g.rect(pX, pY, 2, 2, c("blue", 1));
        g.set(pX, pY, c("blue", 3));
    }
    if (direction != 3) {
        // A small wailing mouth, under the eyes.
        const int mx = 15 + ex;
        const int my = 19 + bob + (direction == 1 ? 1 : 0);
        g.rect(mx, my, 2, 2, c("violet", 1));
        g.set(mx, my, c("violet", 0));
    }
    // Cheek glow, a ghostly blush.
    if (direction == 1) {
        g.set(8, 17 + bob, c("pink", 4));
        g.set(23, 17 + bob, c("pink", 4));
    }
    g.outline(c("ink", 0), false);
    return g;
}

} // namespace

Frames ghost(const ColourTable& c)
{
    Frames out;
    for (int pose = 0; pose < 2; ++pose)
        for (int direction = 0; direction < 4; ++direction)
            out.push_back(ghostFrame(c, direction, pose));
    return out;
}

} // namespace vk::art
