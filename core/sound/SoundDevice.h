// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one audio device of the program, reopened by every new game.

#include "core/seams/AudioBackend.h"

#include <functional>
#include <string>

namespace vk {

class SoundDevice {
public:
    SoundDevice() = default;
    virtual ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // The output the device opens; not owned. Without one the device never
    // becomes ready and the effects stay silent.
    void setBackend(AudioBackend* output) { backend = output; }
    AudioBackend* audio() const { return backend; }

    // Closes a device left open, then opens the default one.
    void open();
    void close();
    bool isOpened() const { return opened; }
    bool isReady() const { return ready; }

    // Called when an effect cannot be set up on a ready device; the program
    // reports it and ends. The default prints to standard error and exits
    // with status 1.
    using FatalError = std::function<void(const std::string& message, const std::string& caption)>;
    void setFatalErrorHandler(FatalError handler) { fatalError = std::move(handler); }
    void reportFatal(const std::string& message, const std::string& caption) const;

    // Told the resource id of every effect that is asked to play while it is
    // loaded, whatever the output does with it: the headless runner traces
    // the game's sounds this way, and tests record them.
    using PlayObserver = std::function<void(int resourceId)>;
    void setPlayObserver(PlayObserver observer) { playObserver = std::move(observer); }
    void notePlayed(int resourceId) const
    {
        if (playObserver)
            playObserver(resourceId);
    }

private:
    AudioBackend* backend = nullptr;
    bool opened = false;
    bool ready = false;
    FatalError fatalError;
    PlayObserver playObserver;
};

} // namespace vk
