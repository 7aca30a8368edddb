// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one QCoreApplication that the network tests' event loops need, made
// once for the test program (a second would not be allowed).

#include <QCoreApplication>

namespace vk::testing {

inline QCoreApplication& qtCoreTestApp()
{
    static int argc = 1;
    static char name[] = "vk-net-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

} // namespace vk::testing
