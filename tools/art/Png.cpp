#include "Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vk::art {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string& path, const char* mode)
{
    File f(std::fopen(path.c_str(), mode));
    if (!f)
        throw std::runtime_error("cannot open " + path);
    return f;
}

} // namespace

void writeIndexedPng(const std::string& path, const Canvas& canvas, const std::array<Rgb, 256>& colours)
{
    File f = openFile(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> plte{};
    for (std::size_t i = 0; i < 256; ++i)
        plte[i] = {colours[i].r, colours[i].g, colours[i].b};
    png_set_PLTE(png, info, plte.data(), 256);
    std::array<png_byte, 237> alpha{};
    alpha.fill(255);
    alpha[236] = 0;
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(canvas.width()));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            row[static_cast<std::size_t>(x)] = canvas.at(x, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

Canvas readIndexedPng(const std::string& path, std::array<Rgb, 256>* colours)
{
    File f = openFile(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read " + path);
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(path + " is not an indexed PNG");
    }
    if (png_get_bit_depth(png, info) < 8)
        png_set_packing(png);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    if (colours != nullptr) {
        png_colorp plte = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &plte, &n);
        colours->fill({});
        for (int i = 0; i < n; ++i)
            (*colours)[static_cast<std::size_t>(i)] = {plte[i].red, plte[i].green, plte[i].blue};
    }
    png_read_update_info(png, info);
    Canvas out(w, h);
    std::vector<png_byte> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < w; ++x)
            out.set(x, y, row[static_cast<std::size_t>(x)]);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

} // namespace vk::art

namespace vk::art {

RgbImage::RgbImage(int w, int h, Rgb background)
    : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3))
{
    for (int i = 0; i < w * h; ++i) {
        rgb[static_cast<std::size_t>(3 * i)] = background.r;
        rgb[static_cast<std::size_t>(3 * i + 1)] = background.g;
        rgb[static_cast<std::size_t>(3 * i + 2)] = background.b;
    }
}

void RgbImage::set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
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
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(3 * y * image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace vk::art
