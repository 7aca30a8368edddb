// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/SoundDevice.h"

#include <cstdio>
#include <cstdlib>

namespace vk {

SoundDevice::~SoundDevice() { close(); }

void SoundDevice::open()
{
    if (opened)
        close();
    opened = true;
    ready = backend != nullptr && backend->openDevice();
}

void SoundDevice::close()
{
    if (ready && backend != nullptr)
        backend->closeDevice();
    ready = false;
}

void SoundDevice::reportFatal(const std::string& message, const std::string& caption) const
{
    if (fatalError) {
        fatalError(message, caption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    // The effect cannot be set up: this is a failure, so the status says so.
    std::exit(EXIT_FAILURE);
}

} // namespace vk
