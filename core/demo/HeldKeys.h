// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys held at this tick, as letters of the input format: R D L U F S N
// (right, down, left, up, fire, start, new game).

#include "core/seams/KeySource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::demo {

using KeyMask = std::uint8_t;

inline constexpr KeyMask keyBit(Key key) { return static_cast<KeyMask>(1u << static_cast<unsigned>(key)); }

// "-" is no key; anything but those letters is refused.
std::optional<KeyMask> parseKeys(std::string_view text);
std::string formatKeys(KeyMask mask);

class HeldKeys final : public KeySource {
public:
    bool isDown(Key key) const override { return (mask & keyBit(key)) != 0; }
    void set(KeyMask keys) { mask = keys; }
    KeyMask held() const { return mask; }

private:
    KeyMask mask = 0;
};

} // namespace vk::demo
