// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/BitmapColourTable.h"

namespace vk {

namespace {

// Converts between 8-bit BMP files and colour tables byte by byte, in little-endian order, so
// neither struct layout nor the machine's byte order matters. The reader works through the headers
// from front to back, proving that bytes are held before it reads them, and leaves through refuse
// at the first fault. Colours are copied only after the last check. The writer lays out the same
// parts in file order: file header, 40-byte info header, table, then padded rows.
constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40; // the smallest header with a colour table of RGBQUADs
constexpr std::uint32_t biRgb = 0;
constexpr std::uint32_t biRle8 = 1;

// The caller must know that at + 1 is inside the data, as the span does not check the index.
std::uint32_t u16le(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8;
}

// The bytes 36 04 00 00 give 0x0436, which is 1078.
std::uint32_t u32le(std::span<const std::uint8_t> b, std::size_t at) { return u16le(b, at) | u16le(b, at + 2) << 16; }

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFFu));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFFu);
    putU16(out, v >> 16);
}

// The empty table marks the failure; a successful read has at least one colour.
BitmapColourTable refuse(std::string& error, const char* why)
{
    error = why;
    return {};
}

} // namespace

BitmapColourTable readBitmapColourTable(std::span<const std::uint8_t> file, std::string& error)
{
    error.clear();
    const std::uint64_t held = file.size();
    if (held == 0)
        return refuse(error, "the file is empty");
    // These 54 bytes cover every fixed offset read below, the last being the colour count in bytes
    // 46 to 49.
    if (held < fileHeaderSize + infoHeaderSize)
        return refuse(error, "the file is shorter than a BMP file header and info header");
    if (file[0] != 'B' || file[1] != 'M')
        return refuse(error, "not a BMP file (it does not start with \"BM\")");
    const std::uint32_t declaredSize = u32le(file, 2);
    const std::uint32_t pixelOffset = u32le(file, 10);
    // Some writers leave the file size 0; a size larger than the file is a lie.
    if (declaredSize > held)
        return refuse(error, "the file header claims more bytes than the file holds");

    const std::uint32_t headerSize = u32le(file, 14);
    if (headerSize < infoHeaderSize)
        return refuse(error, "the info header is too small for an 8-bit colour table");
    // Added in 64 bits: a header size near the 32-bit maximum would otherwise wrap to a small sum
    // and pass.
    if (std::uint64_t{fileHeaderSize} + headerSize > held)
        return refuse(error, "the info header runs past the end of the file");
    const auto width = static_cast<std::int32_t>(u32le(file, 18));
    const auto height = static_cast<std::int32_t>(u32le(file, 22));
    const std::uint32_t planes = u16le(file, 26);
    const std::uint32_t bitCount = u16le(file, 28);
    const std::uint32_t compression = u32le(file, 30);
    const std::uint32_t imageSize = u32le(file, 34);
    const std::uint32_t coloursUsed = u32le(file, 46);
    if (planes != 1)
        return refuse(error, "the info header gives a plane count other than 1");
    if (bitCount != 8)
        return refuse(error, "not an 8-bit bitmap");
    if (compression != biRgb && compression != biRle8)
        return refuse(error, "unknown compression for an 8-bit bitmap");
    // INT32_MIN has no positive counterpart in 32 bits, so refusing it lets callers negate the
    // stored height.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return refuse(error, "the info header gives an empty or impossible picture size");
    if (coloursUsed > 256)
        return refuse(error, "the info header claims more than 256 colours");
    // A count of 0 stands for the full table of an 8-bit picture.
    const std::uint32_t colourCount = coloursUsed == 0 ? 256 : coloursUsed;

    const std::uint64_t tableStart = std::uint64_t{fileHeaderSize} + headerSize;
    // With a 40-byte header and 256 colours the table ends at 14 + 40 + 1024 = 1078.
    const std::uint64_t tableEnd = tableStart + std::uint64_t{colourCount} * 4;
    if (tableEnd > held)
        return refuse(error, "the colour table runs past the end of the file");
    // A gap between the table and the pixels is allowed; an overlap is not.
    if (pixelOffset < tableEnd)
        return refuse(error, "the pixel offset points into the headers or the colour table");
    if (pixelOffset > held)
        return refuse(error, "the pixel offset points past the end of the file");
    const std::uint64_t rows = height < 0 ? -std::int64_t{height} : height;
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8.
    const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} + 3) / 4 * 4;
    // The length of run-length coded data does not follow from the picture size, so the header's
    // own figure is used for it.
    const std::uint64_t pictureBytes = compression == biRgb ? stride * rows : imageSize;
    if (pixelOffset + pictureBytes > held)
        return refuse(error, "the picture runs past the end of the file");

    BitmapColourTable table;
    table.width = width;
    table.height = height;
    table.colours.resize(colourCount);
    for (std::uint32_t k = 0; k < colourCount; ++k) {
        const std::size_t at = static_cast<std::size_t>(tableStart) + std::size_t{k} * 4;
        // Stored as blue, green, red, reserved.
        table.colours[k] = {file[at + 2], file[at + 1], file[at]};
    }
    return table;
}

std::vector<std::uint8_t> writeBitmap(std::span<const BitmapColour> colours, std::int32_t width, std::int32_t height,
                                      std::span<const std::uint8_t> pixels)
{
    // Colours beyond the first 256 are dropped.
    const std::uint32_t colourCount = colours.size() < 256 ? static_cast<std::uint32_t>(colours.size()) : 256;
    const std::uint32_t w = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    const std::uint32_t h = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    const std::uint32_t stride = (w + 3) / 4 * 4;
    const std::uint32_t offset = fileHeaderSize + infoHeaderSize + colourCount * 4;
    // Two colours and a 3 x 2 picture give a stride of 4, an offset of 62 and a total of 70.
    const std::uint32_t total = offset + stride * h;

    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    putU32(out, total);
    // Two reserved 16-bit fields, written as one zero.
    putU32(out, 0);
    putU32(out, offset);
    putU32(out, infoHeaderSize);
    putU32(out, w);
    putU32(out, h); // bottom-up, the usual order
    putU16(out, 1);
    putU16(out, 8);
    putU32(out, biRgb);
    putU32(out, stride * h);
    putU32(out, 2835); // 72 dots per inch
    putU32(out, 2835);
    putU32(out, colourCount);
    putU32(out, 0);
    for (std::uint32_t k = 0; k < colourCount; ++k) {
        out.push_back(colours[k].blue);
        out.push_back(colours[k].green);
        out.push_back(colours[k].red);
        out.push_back(0);
    }
    // The input has its top row first and the file its bottom row first, so rows go out from the
    // last to row 0. Testing before decrementing lets the unsigned counter stop at 0.
    for (std::uint32_t r = h; r-- > 0;) {
        for (std::uint32_t c = 0; c < stride; ++c) {
            const std::size_t at = std::size_t{r} * w + c;
            // Without the test against w, the padding would repeat pixels of the next row. Pixels
            // missing from a short input become 0.
            out.push_back(c < w && at < pixels.size() ? pixels[at] : 0);
        }
    }
    return out;
}

} // namespace vk
