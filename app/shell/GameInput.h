// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys the game reads: a key is down when it is down on any of the
// sources (the keyboard, a gamepad), so both work at the same time and the
// rules never know which one it was. A key can be swallowed: it then reads
// up until it has been let go, so that the key which ended a pause neither
// fires nor starts anything.

#include "core/seams/KeySource.h"

#include <array>
#include <cstddef>
#include <vector>

namespace vk {

class GameInput final : public KeySource {
public:
    // Not owned; each must outlive its use here.
    void addSource(const KeySource* source);
    void removeSource(const KeySource* source);

    bool isDown(Key key) const override;

    // Every key that is down now reads up until it is released.
    void swallowHeld();

private:
    static constexpr std::size_t keyCount = static_cast<std::size_t>(Key::F1) + 1;
    bool anySourceDown(Key key) const;

    std::vector<const KeySource*> sources;
    mutable std::array<bool, keyCount> swallowed{};
};

} // namespace vk
