// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block of bytes left unzeroed, for buffers that are written whole before
// they are read: zeroing a full-screen picture first would cost a pass over
// it and a fresh page fault for every page. The standard's
// make_unique_for_overwrite does the same but is missing from some of the
// libraries the core is built with (the WebAssembly one among them).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vk {

inline std::unique_ptr<std::uint8_t[]> uninitialisedBytes(std::size_t count)
{
    // new T[n] without an initialiser leaves the bytes as they are.
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[count]);
}

} // namespace vk
