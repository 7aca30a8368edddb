// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Png.h"

#include "tools/qmx/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vk::art {

namespace {

// Moves pictures between memory and PNG files by two routes. Indexed canvases are converted to and
// from qmx's image type, keeping pixel values as palette indices, while true-colour pictures are
// filled through `set` and written row by row with libpng. Failures on both routes reach the
// caller as std::runtime_error.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The returned handle closes the file when it goes out of scope, also when an exception unwinds
// the caller.
File openFile(const std::string& path, const char* mode)
{
    File f(std::fopen(path.c_str(), mode));
    if (!f)
        throw std::runtime_error("cannot open " + path);
    return f;
}

} // namespace

// The indexed files go through qmx's reader and writer, so that the frames
// drawn here and the ones qmx packs are read by one piece of code.
void writeIndexedPng(const std::string& path, const Canvas& canvas, const std::array<Rgb, 256>& colours)
{
    qmx::IndexedImage image;
    image.width = static_cast<std::uint32_t>(canvas.width());
    image.height = static_cast<std::uint32_t>(canvas.height());
    image.pixels = canvas.pixels();
    // Pushed in table order, because a pixel value is the position of its colour in this list.
    for (const Rgb& c : colours)
        image.colours.push_back({c.r, c.g, c.b});
    std::string error;
    if (!qmx::writeIndexedPng(path, image, std::uint8_t{236}, error))
        throw std::runtime_error(error);
}

Canvas readIndexedPng(const std::string& path, std::array<Rgb, 256>* colours)
{
    std::string error;
    const std::optional<qmx::IndexedImage> image = qmx::readIndexedPng(path, error);
    if (!image)
        throw std::runtime_error(error);
    if (colours != nullptr) {
        // A PNG may carry fewer than 256 colours, so the entries it doesn't set are made black
        // first and nothing of the caller's old array remains.
        colours->fill({});
        for (std::size_t i = 0; i < image->colours.size() && i < colours->size(); ++i)
            (*colours)[i] = {image->colours[i].red, image->colours[i].green, image->colours[i].blue};
    }
    const int w = static_cast<int>(image->width);
    const int h = static_cast<int>(image->height);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, image->pixels[static_cast<std::size_t>(y * w + x)]);
    return out;
}

} // namespace vk::art

namespace vk::art {

RgbImage::RgbImage(int w, int h, Rgb background) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3))
{
    for (int i = 0; i < w * h; ++i) {
        rgb[static_cast<std::size_t>(3 * i)] = background.r;
        rgb[static_cast<std::size_t>(3 * i + 1)] = background.g;
        rgb[static_cast<std::size_t>(3 * i + 2)] = background.b;
    }
}

// Points outside the picture are dropped, so callers may draw across an edge without clipping.
void RgbImage::set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Three bytes a pixel, row after row: in a picture 10 wide, (2, 1) starts at byte 3 * (1 * 10
    // + 2) = 36.
    const auto i = static_cast<std::size_t>(3 * (y * width + x));
    rgb[i] = c.r;
    rgb[i + 1] = c.g;
    rgb[i + 2] = c.b;
}

void writeRgbPng(const std::string& path, const RgbImage& image)
{
    File f = openFile(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero result, which is turned into an
    // exception once its structures are freed. `png` and `info` are set before this point and not
    // reassigned after it, so they still hold their values after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie end to end without padding, so each starts 3 * width bytes after the last.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(3 * y * image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace vk::art
