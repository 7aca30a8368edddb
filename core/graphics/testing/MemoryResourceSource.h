// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory ResourceSource for tests: resources are added by kind and id
// and served from the bytes this source keeps.
//
//   vk::MemoryResourceSource source;
//   source.add(vk::ResourceKind::PackedImage, 246, bytes);
//   set.load(source, 246);

#include "core/seams/ResourceSource.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vk {

class MemoryResourceSource final : public ResourceSource {
public:
    // Adds or replaces a resource. Views handed out earlier for the same
    // kind and id become invalid.
    void add(ResourceKind kind, int id, std::vector<std::uint8_t> bytes) { resources[{kind, id}] = std::move(bytes); }
    void remove(ResourceKind kind, int id) { resources.erase({kind, id}); }

    std::optional<ResourceBytes> find(ResourceKind kind, int id) const override
    {
        const auto it = resources.find({kind, id});
        if (it == resources.end())
            return std::nullopt;
        return ResourceBytes(it->second.data(), it->second.size());
    }

private:
    std::map<std::pair<ResourceKind, int>, std::vector<std::uint8_t>> resources;
};

} // namespace vk
