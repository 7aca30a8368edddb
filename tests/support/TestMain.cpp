// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: the desktop pieces are tested without a
// display and without a sound card, unless the environment says otherwise.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
