// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/EmbeddedResources.h"

namespace vk {

// Finds an asset by scanning the table for the first row matching both kind and id; no match gives
// nullopt.
std::optional<ResourceBytes> EmbeddedResourceSource::find(ResourceKind kind, int id) const
{
    for (int i = 0; i < embeddedResourceCount; ++i) {
        const EmbeddedResource& r = embeddedResources[i];
        if (r.kind == kind && r.id == id)
            return ResourceBytes(r.data, r.size);
    }
    return std::nullopt;
}

const EmbeddedResourceSource& embeddedResourceSource()
{
    // Made on the first call, then shared.
    static const EmbeddedResourceSource source;
    return source;
}

} // namespace vk
