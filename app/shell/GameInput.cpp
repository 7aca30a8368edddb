// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/GameInput.h"

#include <algorithm>

namespace vk {

void GameInput::addSource(const KeySource* source)
{
    if (source != nullptr && std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void GameInput::removeSource(const KeySource* source)
{
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

bool GameInput::anySourceDown(Key key) const
{
    // Every source is asked, not only up to the first that answers yes: a
    // source may remember a quick tap until it is asked once.
    bool down = false;
    for (const KeySource* source : sources)
        down = source->isDown(key) || down;
    return down;
}

bool GameInput::isDown(Key key) const
{
    const bool down = anySourceDown(key);
    bool& gone = swallowed[static_cast<std::size_t>(key)];
    if (gone) {
        if (!down)
            gone = false;
        return false;
    }
    return down;
}

void GameInput::swallowHeld()
{
    for (std::size_t k = 0; k < keyCount; ++k)
        swallowed[k] = anySourceDown(static_cast<Key>(k));
}

} // namespace vk
