// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/qmx/PngFile.h"

#include "core/files/OutputFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qmx {

namespace {

// libpng reports errors by longjmp. Only libpng's own C frames lie between
// its error call and our setjmp, so no C++ destructor is skipped.
struct PngErrorState {
    // Set by setjmp in decode or encode and valid only while that call is running.
    std::jmp_buf jump;
    // A fixed array, so that storing the text allocates nothing before the jump. Empty means that
    // libpng gave no message, and the callers then use their own.
    char message[256] = {};
};

// libpng requires that an error handler does not return, hence the jump. The text is copied first,
// cut to 255 characters if longer.
void onPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    std::longjmp(state->jump, 1);
}

// Given to libpng so that its default handler does not print warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// A deflate match yields up to 258 bytes and takes at least two bits, one for the length and one
// for the distance: four matches a byte, 4 x 258 = 1032.
constexpr std::uint64_t maxDeflateRatio = 1032;

struct FileCloser {
    // unique_ptr does not call this for a null pointer, so a failed fopen needs no special case.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

const char* describeColourType(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return "greyscale";
    case PNG_COLOR_TYPE_GRAY_ALPHA: return "greyscale with alpha";
    case PNG_COLOR_TYPE_RGB: return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA: return "RGBA";
    case PNG_COLOR_TYPE_PALETTE: return "indexed";
    default: return "of an unknown colour type";
    }
}

// The decoding itself, apart from everything with a destructor.
bool decode(std::FILE* file, std::uint64_t fileBytes, IndexedImage& image, std::vector<png_bytep>& rows,
            std::string& error)
{
    // libpng keeps the address of this state, so it has to outlive `png`.
    PngErrorState state;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first passed and 1 when onPngError jumps back, so a libpng error further
    // down ends in this block. `png` and `info` are set before setjmp and not changed between it
    // and a jump; otherwise their values here would be indeterminate.
    if (info == nullptr || setjmp(state.jump) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = state.message[0] != '\0' ? state.message : "not a readable PNG file";
        return false;
    }
    // Reads from the current position, signature included, so the caller must have rewound the
    // file.
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    // The depth counts as well: a 4-bit indexed PNG is refused, since the code below relies on one
    // byte per pixel.
    if (colourType != PNG_COLOR_TYPE_PALETTE || depth != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        error =
            "not an 8-bit indexed PNG (it is " + std::to_string(depth) + "-bit " + describeColourType(colourType) + ")";
        return false;
    }
    // A frame's size is two 16-bit values, and its pixel count an int32.
    if (width > 65535 || height > 65535 || std::uint64_t{width} * height > 0x7FFFFFFFu) {
        // Both sides can pass and the product still fail: 65535 x 65535 is 4 294 836 225 pixels,
        // above 2 147 483 647.
        png_destroy_read_struct(&png, &info, nullptr);
        error = "too large for a packed frame (" + std::to_string(width) + " x " + std::to_string(height) +
            "; at most 65535 x 65535 and 2^31 - 1 pixels)";
        return false;
    }
    // Deflate packs at most 1032 bytes into one, so a header that claims
    // more rows than the file could hold is refused before the picture is
    // allocated: 849 bytes once claimed 46 340 x 46 340 pixels, 2 GB.
    const std::uint64_t rawBytes = std::uint64_t{height} * (std::uint64_t{width} + 1);
    // Each row carries a filter byte, hence the width + 1 above. For those 849 bytes the limit is
    // 850 x 1032 = 877 200, while the header asks for 46 340 x 46 341 = 2 147 441 940.
    if (rawBytes > (fileBytes + 1) * maxDeflateRatio) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than its " +
            std::to_string(fileBytes) + " bytes can hold";
        return false;
    }
    png_colorp plte = nullptr;
    int plteCount = 0;
    // The table belongs to `info`, so it is copied out before the structs are destroyed.
    if (png_get_PLTE(png, info, &plte, &plteCount) != 0) {
        for (int k = 0; k < plteCount; ++k)
            image.colours.push_back({plte[k].red, plte[k].green, plte[k].blue});
    }
    // Has to come before png_read_update_info; with it, interlaced files are also put together
    // into full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t{width} * height, 0);
    rows.resize(height);
    // The rows point into image.pixels, which must not be resized until the picture is read. At
    // width 4, row 2 starts at offset 8.
    for (png_uint_32 r = 0; r < height; ++r)
        rows[r] = image.pixels.data() + std::size_t{r} * width;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its picture data is still refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Follows decode's pattern: the caller owns `rows`, and libpng errors come back to the setjmp
// below.
bool encode(std::FILE* file, const IndexedImage& image, std::optional<std::uint8_t> transparent,
            std::vector<png_bytep>& rows, std::string& error)
{
    PngErrorState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(state.jump) != 0) {
        // Saved first, because freeing the structs may change errno.
        const int code = errno;
        png_destroy_write_struct(&png, &info);
        // libpng says only "Write Error" when the file itself failed.
        if (std::ferror(file) != 0)
            error = std::string("could not be written (") + std::strerror(code) + ")";
        else
            error = state.message[0] != '\0' ? state.message : "the PNG could not be written";
        return false;
    }
    png_init_io(png, file);
    // A fixed level, so that the same picture always gives the same file:
    // the drawing generator rewrites every frame, and only real changes
    // should show in the history.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color plte[256];
    // Capped at the size of `plte`; further colours are left out.
    const int count = image.colours.size() < 256 ? static_cast<int>(image.colours.size()) : 256;
    for (int k = 0; k < count; ++k)
        plte[k] = {image.colours[static_cast<std::size_t>(k)].red, image.colours[static_cast<std::size_t>(k)].green,
                   image.colours[static_cast<std::size_t>(k)].blue};
    png_set_PLTE(png, info, plte, count);
    png_byte alpha[256];
    // tRNS lists alpha values from entry 0 on, and entries after its end are opaque, so the list
    // stops at the transparent one: index 236 takes 236 values of 255 and then a 0. An index
    // outside the palette gets no chunk.
    if (transparent && *transparent < count) {
        for (int k = 0; k <= *transparent; ++k)
            alpha[k] = k == *transparent ? 0 : 255;
        png_set_tRNS(png, info, alpha, *transparent + 1, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    // Bytes may still sit in the stream's buffer after this, so success here does not yet prove
    // that the file is on disk; the caller's close or commit has to show that.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<IndexedImage> readIndexedPng(const std::string& path, std::string& error)
{
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot be opened";
        return std::nullopt;
    }
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    // Measures the file for decode's size check, then goes back to the start, since decode reads
    // the signature again.
    std::fseek(file.get(), 0, SEEK_END);
    const long fileBytes = std::ftell(file.get());
    std::rewind(file.get());
    // Both live out here so that a libpng jump inside decode does not pass over their destructors.
    IndexedImage image;
    std::vector<png_bytep> rows;
    // ftell gives -1 on failure, which becomes 0; decode then accepts at most 1032 raw bytes.
    if (!decode(file.get(), fileBytes > 0 ? static_cast<std::uint64_t>(fileBytes) : 0, image, rows, error))
        return std::nullopt;
    return image;
}

bool writeIndexedPng(vk::OutputFile& out, const IndexedImage& image, std::optional<std::uint8_t> transparent,
                     std::string& error)
{
    if (image.width == 0 || image.height == 0) {
        error = "a PNG cannot have a width or height of 0";
        return false;
    }
    // The row pointers would otherwise run past the end of the pixels. Extra pixels are accepted
    // and not written.
    if (image.pixels.size() < std::size_t{image.width} * image.height) {
        error = "fewer pixels than the size says";
        return false;
    }
    if (!out.isOpen()) {
        error = "cannot be created";
        return false;
    }
    std::vector<png_bytep> rows(image.height);
    // libpng wants non-const rows, but only reads them when it writes a picture.
    for (std::uint32_t r = 0; r < image.height; ++r)
        rows[r] = const_cast<png_bytep>(image.pixels.data() + std::size_t{r} * image.width);
    return encode(out.stream(), image, transparent, rows, error);
}

bool writeIndexedPng(const std::string& path, const IndexedImage& image, std::optional<std::uint8_t> transparent,
                     std::string& error)
{
    // Whatever stands at the path stays until the whole picture is written.
    vk::OutputFile out;
    if (!out.open(path, error))
        return false;
    // Returning without a commit is what leaves the old file at the path.
    if (!writeIndexedPng(out, image, transparent, error))
        return false;
    return out.commit(error);
}

} // namespace qmx
