// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of one packed image container, with one of them current.

#include "core/graphics/Frame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk {

class ResourceSource;
class Surface;

class ImageSet {
public:
    ImageSet() = default;
    virtual ~ImageSet();
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Reads a container: by packed-image resource id, or by file path. On a
    // failed open the set is unchanged and the result is false. Afterwards
    // the last frame is current.
    bool load(const ResourceSource& resources, int resourceId);
    bool load(const std::string& path);

    void clear();
    // Appends the frame and makes it current.
    void add(std::unique_ptr<Frame> frame);
    // An index outside the set (negative ones included) selects frame 0.
    void select(std::int32_t index);
    // Selects the frame and returns it; null for an empty set.
    Frame* frameAt(std::int32_t index);
    // The frame that frameAt would select, without selecting it.
    const Frame* frameFor(std::int32_t index) const
    {
        if (frames.empty())
            return nullptr;
        // The index is taken as an unsigned 16-bit value, so negative ones
        // wrap out of range and fall back to frame 0 like any other stray
        // index.
        const auto wrapped = static_cast<std::uint16_t>(index);
        return frames[wrapped < frames.size() ? wrapped : 0].get();
    }
    // The frame at a valid index, null otherwise; selects nothing.
    const Frame* peek(std::int32_t index) const
    {
        return index >= 0 && index < frameCount() ? frames[static_cast<std::size_t>(index)].get() : nullptr;
    }
    std::int32_t frameCount() const { return static_cast<std::int32_t>(frames.size()); }

    // Blits the current frame into the target with its top-left corner at (x, y).
    void draw(Surface& target, std::int32_t x, std::int32_t y) const;
    void drawFrame(Surface& target, std::int32_t x, std::int32_t y, std::int32_t index);

    Frame* currentFrame = nullptr;
    std::int32_t currentIndex = 0;

private:
    bool loadFrom(ByteReader& reader);

    std::vector<std::unique_ptr<Frame>> frames;
};

} // namespace vk
