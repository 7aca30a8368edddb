// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/redraw/PictureRecorder.h"

#include "core/graphics/Frame.h"
#include "core/graphics/Surface.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>

namespace vk {

namespace {

// How far ahead the comparison looks for a blit that was added or left out,
// so that one figure appearing or vanishing does not make every later blit
// differ.
constexpr std::size_t resyncWindow = 8;

// Up to this many rectangles, testing each blit against each costs less
// than building the grid that finds them.
constexpr std::size_t fewClips = 4;

} // namespace

PictureRecorder::PictureRecorder(Surface& surface) : target(surface)
{
    // Nothing of the pixels has been seen yet.
    changed.addWhole();
    redrawn.addWhole();
}

void PictureRecorder::followSize()
{
    // The Surface may get its pixels after the recorder is made, or other
    // ones: then nothing about them is known.
    if (changed.pictureBounds() == target.bounds())
        return;
    previousShown = false;
    previousRuns.clear();
    changed = ChangedRegion(target.bounds());
    changed.addWhole();
}

void PictureRecorder::begin()
{
    if (depth++ > 0)
        return;
    current.clear();
    currentRuns.clear();
}

void PictureRecorder::end()
{
    if (depth == 0 || --depth > 0)
        return;
    followSize();
    redrawn = ChangedRegion(target.bounds());
    if (previousShown)
        findDifferences();
    else
        redrawn.addWhole();
    redraw();
    changed.add(redrawn);
    std::swap(previous, current);
    std::swap(previousRuns, currentRuns);
    // A run left open (its drawing threw) is not known whole.
    std::erase_if(previousRuns, [](const Run& run) { return !run.ended; });
    previousShown = true;
}

bool PictureRecorder::repeatRun(const void* owner, std::uint64_t version)
{
    if (depth == 0)
        return false;
    followSize();
    for (const Run& run : previousRuns) {
        if (run.owner != owner || run.version != version)
            continue;
        const std::size_t begin = current.size();
        current.insert(current.end(), previous.begin() + static_cast<std::ptrdiff_t>(run.begin),
                       previous.begin() + static_cast<std::ptrdiff_t>(run.end));
        currentRuns.push_back({owner, version, begin, current.size(), true});
        return true;
    }
    currentRuns.push_back({owner, version, current.size(), current.size(), false});
    return false;
}

void PictureRecorder::endRun()
{
    if (depth == 0 || currentRuns.empty() || currentRuns.back().ended)
        return;
    currentRuns.back().end = current.size();
    currentRuns.back().ended = true;
}

bool PictureRecorder::take(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner)
{
    const PixelRect area = target.areaOf(frame, x, y);
    if (depth == 0) {
        followSize();
        previousShown = false;
        changed.add(area);
        return false;
    }
    // Off the picture it draws nothing, now or then.
    if (!area.empty())
        current.push_back({&frame, frame.pixelsStamp, x, y, area, owner});
    return true;
}

void PictureRecorder::forget()
{
    followSize();
    previousShown = false;
    changed.addWhole();
}

void PictureRecorder::markAllChanged()
{
    followSize();
    changed.addWhole();
}

void PictureRecorder::collectDrawers()
{
    const auto collect = [](const std::vector<Blit>& blits, OwnerSet& drawers) {
        drawers.clear();
        const void* last = nullptr;
        for (const Blit& blit : blits) {
            // A drawer's blits mostly come one after another.
            if (blit.owner != nullptr && blit.owner != last)
                drawers.insert(blit.owner);
            last = blit.owner;
        }
    };
    collect(previous, previousDrawers);
    collect(current, currentDrawers);
}

void PictureRecorder::findDifferences()
{
    // Any pairing that keeps both orders is right: a pixel outside every
    // unpaired blit meets the same paired blits in the same order in both
    // pictures. Position by position, looking a little ahead for a blit
    // added or left out, pairs nearly all of them when few figures change.
    std::size_t i = 0;
    std::size_t j = 0;
    const std::size_t before = previous.size();
    const std::size_t now = current.size();
    bool drawersKnown = false;
    while (i < before && j < now && !redrawn.isWhole()) {
        if (previous[i].sameAs(current[j])) {
            ++i;
            ++j;
            continue;
        }
        const void* was = previous[i].owner;
        const void* is = current[j].owner;
        if (was != is) {
            // A figure that came or went pairs with nothing: passed over, it
            // leaves the rest in step however many there are (a whole group
            // of figures shown every other picture, as they blink). Who drew
            // is looked up only here, where the pictures fall out of step.
            if (!drawersKnown) {
                collectDrawers();
                drawersKnown = true;
            }
            if (was != nullptr && !currentDrawers.mayHold(was)) {
                redrawn.add(previous[i++].area);
                continue;
            }
            if (is != nullptr && !previousDrawers.mayHold(is)) {
                redrawn.add(current[j++].area);
                continue;
            }
        }
        // The same drawer, the same frame elsewhere, one close by, or a
        // change followed by a match, is a figure that moved or turned: not
        // worth looking ahead for.
        const bool inPlace = (was != nullptr && was == is) || previous[i].frame == current[j].frame ||
            touches(previous[i].area, current[j].area) ||
            (i + 1 < before && j + 1 < now && previous[i + 1].sameAs(current[j + 1]));
        std::size_t skip = inPlace ? resyncWindow + 1 : 1;
        for (; skip <= resyncWindow; ++skip) {
            if (i + skip < before && previous[i + skip].sameAs(current[j])) {
                for (std::size_t k = i; k < i + skip; ++k)
                    redrawn.add(previous[k].area); // left out
                i += skip;
                break;
            }
            if (j + skip < now && previous[i].sameAs(current[j + skip])) {
                for (std::size_t k = j; k < j + skip; ++k)
                    redrawn.add(current[k].area); // added
                j += skip;
                break;
            }
        }
        if (skip > resyncWindow) { // moved, or another frame
            const PixelRect& from = previous[i++].area;
            const PixelRect& to = current[j++].area;
            if (mergesCheaply(from, to)) {
                redrawn.add(boundingUnion(from, to)); // a step: one add, not two
            } else {
                redrawn.add(from);
                redrawn.add(to);
            }
        }
    }
    for (; i < before; ++i)
        redrawn.add(previous[i].area);
    for (; j < now; ++j)
        redrawn.add(current[j].area);
}

void PictureRecorder::redraw()
{
    const std::span<const PixelRect> clips = redrawn.rects();
    if (clips.size() <= fewClips) {
        // Region by region, so that the few pixels of each stay in the
        // cache while all the blits that reach them go over them.
        for (const PixelRect& clip : clips)
            for (const Blit& blit : current)
                if (intersects(blit.area, clip))
                    target.drawClipped(*blit.frame, blit.x, blit.y, clip);
        return;
    }
    // Blit by blit, into each rectangle it reaches, found through the grid
    // rather than by testing every rectangle against every blit. Where
    // rectangles overlap, a blit lands twice in a row, with the same result
    // as once, so the order of the blits is all that counts.
    clipGrid.build(target.bounds(), clips);
    for (const Blit& blit : current) {
        for (std::uint64_t reached = clipGrid.candidates(blit.area); reached != 0; reached &= reached - 1) {
            const PixelRect& clip = clips[static_cast<std::size_t>(std::countr_zero(reached))];
            if (intersects(blit.area, clip))
                target.drawClipped(*blit.frame, blit.x, blit.y, clip);
        }
    }
}

} // namespace vk
