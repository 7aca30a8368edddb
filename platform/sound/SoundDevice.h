#pragma once
// The one audio device of the program, reopened by every new game.

#include "AudioBackend.h"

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

private:
    AudioBackend* backend = nullptr;
    bool opened = false;
    bool ready = false;
    FatalError fatalError;
};

} // namespace vk
