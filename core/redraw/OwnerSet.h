// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawers that took part in one picture, asked of each blit when two
// pictures are compared. The addresses are only compared, never followed:
// a drawer may be gone by the time its last picture is looked at. Once too
// many take part to be kept, the set answers "perhaps" for everyone, which
// only makes the comparison look harder, never wrongly.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

class OwnerSet {
public:
    void clear()
    {
        // A new generation empties every slot at once.
        if (++generation == 0) {
            table.fill({});
            generation = 1;
        }
        count = 0;
        full = false;
    }

    void insert(const void* owner)
    {
        if (full)
            return;
        for (std::size_t i = slotOf(owner);; i = (i + 1) & (slotCount - 1)) {
            Slot& slot = table[i];
            if (slot.generation != generation) {
                if (count == maxOwners) {
                    full = true;
                    return;
                }
                slot = {owner, generation};
                ++count;
                return;
            }
            if (slot.owner == owner)
                return;
        }
    }

    // False only for a drawer certainly not in the set.
    bool mayHold(const void* owner) const
    {
        if (full)
            return true;
        for (std::size_t i = slotOf(owner);; i = (i + 1) & (slotCount - 1)) {
            const Slot& slot = table[i];
            if (slot.generation != generation)
                return false;
            if (slot.owner == owner)
                return true;
        }
    }

private:
    // Half the slots at most in use, so that a probe ends soon.
    static constexpr std::size_t slotCount = 256;
    static constexpr std::size_t maxOwners = slotCount / 2;

    struct Slot {
        const void* owner = nullptr;
        std::uint32_t generation = 0;
    };

    static std::size_t slotOf(const void* owner)
    {
        // Objects lie at least 16 bytes apart; the multiplier spreads the rest.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner)) >> 4;
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 56) & (slotCount - 1);
    }

    std::array<Slot, slotCount> table{};
    std::uint32_t generation = 1;
    std::size_t count = 0;
    bool full = false;
};

} // namespace vk
