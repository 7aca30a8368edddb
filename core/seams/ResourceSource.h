// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource seam: how the core finds the assets that the program carries.
//
// Assets are named by kind and integer id (packed image 246, bitmap 139,
// wave 350, ...). The executable provides a source backed by the data that
// was embedded at build time; tests provide small in-memory sources of their
// own. A lookup hands out a view of bytes that the source keeps alive: reading
// a resource copies nothing.

#include <cstdint>
#include <optional>
#include <span>

namespace vk {

enum class ResourceKind { PackedImage, Bitmap, Wave };

using ResourceBytes = std::span<const std::uint8_t>;

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    // The bytes of one resource, or nothing when this source has no such
    // resource. The view stays valid for as long as the source lives.
    virtual std::optional<ResourceBytes> find(ResourceKind kind, int id) const = 0;
};

} // namespace vk
