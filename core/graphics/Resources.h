#pragma once
// The installed resource source: the program (or a test) installs the source
// that every lookup of the core goes to.

#include "seams/ResourceSource.h"

namespace vk {

// The program-wide source; null until the program (or a test) installs one,
// in which case every lookup finds nothing. The source is not owned.
void setResourceSource(const ResourceSource* source);
const ResourceSource* resourceSource();

// Looks a resource up in the installed source.
std::optional<ResourceBytes> findResource(ResourceKind kind, int id);

} // namespace vk
