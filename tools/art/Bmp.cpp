/*
 * Builds a BMP file in memory, front to back. The sizes and offsets are worked out first because
 * the headers state them ahead of the data they describe. Headers, colour table and padded pixel
 * rows are then appended in file order, with multi-byte numbers written low byte first.
 */
#include "Bmp.h"

namespace vk::art {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, unsigned v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> paletteBitmap(const std::array<Rgb, 256>& colours, int width, int height,
                                        int swatches)
{
    // BMP rows fill whole groups of four bytes: a width of 154 takes 156, while 148 stays as it
    // is.
    const unsigned stride = (static_cast<unsigned>(width) + 3u) & ~3u;
    const unsigned tableBytes = 256 * 4;
    const unsigned pixelOffset = 14 + 40 + tableBytes;
    const unsigned imageBytes = stride * static_cast<unsigned>(height);
    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + imageBytes);
    put32(out, 0);
    put32(out, pixelOffset);
    // Info header: bottom-up rows, 8 bits, no compression, 256 colours.
    put32(out, 40);
    put32(out, static_cast<unsigned>(width));
    put32(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);
    for (const Rgb& c : colours) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Rows are stored bottom first but y counts from the top, so colour 0 lands top left. swatches
    // must be 1 to 256: it divides, and the index has to fit a byte.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            out.push_back(static_cast<std::uint8_t>((y * width + x) % swatches));
        for (unsigned pad = static_cast<unsigned>(width); pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace vk::art
