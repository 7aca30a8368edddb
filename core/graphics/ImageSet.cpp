// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/ImageSet.h"

#include "core/graphics/ByteReader.h"
#include "core/graphics/Surface.h"

namespace vk {

ImageSet::~ImageSet() { clear(); }

bool ImageSet::load(const ResourceSource& resources, int resourceId)
{
    ByteReader reader;
    if (!reader.open(resources, resourceId))
        return false;
    return loadFrom(reader);
}

bool ImageSet::load(const std::string& path)
{
    ByteReader reader;
    if (!reader.open(path))
        return false;
    return loadFrom(reader);
}

bool ImageSet::loadFrom(ByteReader& reader)
{
    clear();
    const std::uint16_t count = reader.readU16BE();
    // Every claimed frame is added, even past a bad record: the game's draw
    // code indexes sets by position and relies on the count.
    for (std::uint32_t k = 0; k < count; ++k) {
        auto frame = std::make_unique<Frame>();
        frame->readRecord(reader);
        add(std::move(frame));
    }
    return true;
}

void ImageSet::clear()
{
    frames.clear();
    currentFrame = nullptr;
    currentIndex = 0;
}

void ImageSet::add(std::unique_ptr<Frame> frame)
{
    if (!frame)
        return;
    frames.push_back(std::move(frame));
    select(frameCount() - 1);
}

void ImageSet::select(std::int32_t index)
{
    if (frames.empty())
        return;
    // The index is taken as an unsigned 16-bit value, so negative ones wrap
    // out of range and fall back to frame 0 like any other stray index.
    const auto wrapped = static_cast<std::uint16_t>(index);
    const std::int32_t chosen = wrapped < frames.size() ? wrapped : 0;
    currentIndex = chosen;
    currentFrame = frames[static_cast<std::size_t>(chosen)].get();
}

Frame* ImageSet::frameAt(std::int32_t index)
{
    select(index);
    return currentFrame;
}

void ImageSet::draw(Surface& target, std::int32_t x, std::int32_t y) const
{
    if (currentFrame != nullptr)
        target.blit(*currentFrame, x, y);
}

void ImageSet::drawFrame(Surface& target, std::int32_t x, std::int32_t y, std::int32_t index)
{
    select(index);
    draw(target, x, y);
}

} // namespace vk
