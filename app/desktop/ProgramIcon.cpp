// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/ProgramIcon.h"

#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Palette.h"
#include "core/seams/ResourceIds.h"

namespace vk {

namespace {

// Draws the icon by painting two of the game's frames over each other on a transparent square and
// scaling the result to the sizes a desktop asks for. iconArt loads and paints, iconAtSize makes
// one size, and programIcon gathers the sizes. Art that fails to load passes through as a null
// image and ends as an empty icon.
constexpr int artSize = 32;
constexpr int tileImages = resource::tiles;
constexpr int boxFrame = 1;
constexpr int ghostImages = resource::ghost;
constexpr int ghostFacingDown = 1;
constexpr int playColours = resource::playColours;

void paint(QImage& image, const Frame* frame, const Palette& palette)
{
    if (frame == nullptr || frame->pixels == nullptr)
        return;
    const auto& colours = palette.entries();
    // Centres the frame: one 20 pixels wide starts at 6. One 40 wide starts at -4, and the bounds
    // test in the loop cuts its edges.
    const int left = (artSize - frame->width) / 2;
    const int top = (artSize - frame->height) / 2;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            if (tx < 0 || ty < 0 || tx >= artSize || ty >= artSize)
                continue;
            const std::uint8_t index = frame->pixels[y * frame->width + x];
            // Indices from transparentIndex up leave the pixel beneath as it was, which lets the
            // box show around the ghost.
            if (index >= transparentIndex)
                continue;
            const auto& c = colours[index];
            image.setPixel(tx, ty, qRgba(c.red, c.green, c.blue, 255));
        }
    }
}

} // namespace

QImage iconArt(const ResourceSource& resources)
{
    ImageSet tiles;
    ImageSet ghosts;
    Palette palette;
    if (!tiles.load(resources, tileImages) || !ghosts.load(resources, ghostImages) ||
        !palette.loadFromBitmap(resources, playColours))
        return {};
    QImage image(artSize, artSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The order matters: the ghost is painted last and covers the box where they meet.
    paint(image, tiles.frameAt(boxFrame), palette);
    paint(image, ghosts.frameAt(ghostFacingDown), palette);
    return image;
}

QImage iconAtSize(const QImage& art, int size)
{
    if (art.isNull())
        return {};
    // Size 64 gives factor 2 and a picture that matches at once. Size 48 gives factor 1, whose 32
    // pixels do not match, so the art is fitted straight to 48; only sizes below 32 are smoothed.
    const int factor = size >= art.width() ? size / art.width() : 1;
    QImage scaled =
        art.scaled(art.width() * factor, art.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (scaled.width() == size)
        return scaled;
    // Sizes that are not a whole multiple (16, 48) are fitted smoothly once.
    return art.scaled(size, size, Qt::IgnoreAspectRatio,
                      size < art.width() ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QIcon programIcon(const ResourceSource& resources)
{
    const QImage art = iconArt(resources);
    QIcon icon;
    if (art.isNull())
        return icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(iconAtSize(art, size)));
    return icon;
}

} // namespace vk
