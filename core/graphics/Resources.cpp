/*
 * Forwards resource lookups to one replaceable, program-wide source.
 */
#include "graphics/Resources.h"

namespace vk {

namespace {
const ResourceSource* installedSource = nullptr;
}

// Only the address is kept, so the source must outlive its installation.
void setResourceSource(const ResourceSource* source) { installedSource = source; }

const ResourceSource* resourceSource() { return installedSource; }

std::optional<ResourceBytes> findResource(ResourceKind kind, int id)
{
    if (installedSource == nullptr)
        return std::nullopt;
    return installedSource->find(kind, id);
}

} // namespace vk
