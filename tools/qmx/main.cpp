// SPDX-License-Identifier: GPL-3.0-or-later
// qmx: the packed image tool. See 'qmx --help'.

#include "tools/qmx/Commands.h"

#include <iostream>

int main(int argc, char** argv)
{
    const qmx::Args args(argv + 1, argv + argc);
    return qmx::runQmx(args, std::cout, std::cerr);
}
