// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Counter.h"

namespace vk {

Counter::Counter() { set(1); }

Counter::~Counter() = default;

void Counter::set(std::int32_t v) { value = v; }

std::int32_t Counter::get() const { return value; }

void Counter::add(std::int32_t n)
{
    // Wraps like the 32-bit register it always was instead of overflowing.
    const auto sum = static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(n) - 1u;
    set(static_cast<std::int32_t>(sum));
}

} // namespace vk
