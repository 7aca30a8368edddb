// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assets built into the executable (generated from the files under
// resources/ at build time) and the resource source that serves them.

#include "core/seams/ResourceSource.h"

#include <cstdint>

namespace vk {

struct EmbeddedResource {
    ResourceKind kind;
    int id;
    const std::uint8_t* data;
    std::uint32_t size;
};

// The table of embedded assets; its last row is a terminator.
extern const EmbeddedResource embeddedResources[];
extern const int embeddedResourceCount;

// Serves the embedded assets in place.
class EmbeddedResourceSource final : public ResourceSource {
public:
    std::optional<ResourceBytes> find(ResourceKind kind, int id) const override;
};

// The one instance; it holds no state, only the table above.
const EmbeddedResourceSource& embeddedResourceSource();

} // namespace vk
