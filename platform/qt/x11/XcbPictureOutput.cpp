// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11/XcbPictureOutput.h"

#include <QGuiApplication>
#include <xcb/xcbext.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace vk {

namespace {

constexpr std::uint32_t redMask = 0xFF0000u;
constexpr std::uint32_t greenMask = 0x00FF00u;
constexpr std::uint32_t blueMask = 0x0000FFu;
constexpr std::uint8_t pixelBits = 32;
// A PutImage request's fixed part, in bytes.
constexpr std::size_t putImageHeader = 24;
// Boxes up to this size go through the connection even where memory is
// shared: the server copies them from the request at once, so nothing needs
// to report back when it is done, and no process of ours is woken for that
// report between two pictures. A moving figure is well below it; a new
// screen well above.
constexpr std::size_t largestCopiedPut = 64 * 1024;
// Transforms and filters came with this version of RENDER.
constexpr std::uint32_t renderMajor = 0;
constexpr std::uint32_t renderMinor = 6;
constexpr std::int32_t fixedOne = 1 << 16; // RENDER's 16.16 fixed point
constexpr char nearestFilter[] = "nearest";

template <typename Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem > 0; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

bool thirtyTwoBitPixels(const xcb_setup_t* setup, std::uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == pixelBits;
    return false;
}

} // namespace

std::unique_ptr<XcbPictureOutput> XcbPictureOutput::open(std::uintptr_t window)
{
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || window == 0)
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window);
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr)};
    const Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr)};
    if (!geometry || !attributes)
        return nullptr;
    // Our pixels are 0xAARRGGBB words in this machine's order; the server
    // must read them as such.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    const bool serverOrderIsOurs =
        (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == (std::endian::native == std::endian::little);
    if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != redMask ||
        visual->green_mask != greenMask || visual->blue_mask != blueMask ||
        (geometry->depth != 24 && geometry->depth != 32) || !thirtyTwoBitPixels(setup, geometry->depth) ||
        !serverOrderIsOurs)
        return nullptr;
    return std::unique_ptr<XcbPictureOutput>(new XcbPictureOutput(connection, id, attributes->visual, geometry->depth));
}

XcbPictureOutput::XcbPictureOutput(xcb_connection_t* xcb, xcb_window_t shownIn, xcb_visualid_t visual,
                                   std::uint8_t pixelDepth)
    : connection(xcb), window(shownIn), depth(pixelDepth)
{
    context = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
        extension != nullptr && extension->present) {
        const Freed<xcb_shm_query_version_reply_t> version{
            xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr)};
        shared = static_cast<bool>(version);
    }
    findRenderFormat(visual);
}

void XcbPictureOutput::findRenderFormat(xcb_visualid_t visual)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_render_id);
    if (extension == nullptr || !extension->present)
        return;
    const Freed<xcb_render_query_version_reply_t> version{xcb_render_query_version_reply(
        connection, xcb_render_query_version(connection, renderMajor, renderMinor), nullptr)};
    if (!version || (version->major_version == renderMajor && version->minor_version < renderMinor))
        return;
    const Freed<xcb_render_query_pict_formats_reply_t> formats{
        xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection), nullptr)};
    if (!formats)
        return;
    // The pixmap has the window's depth, so the window's format serves both.
    for (auto screens = xcb_render_query_pict_formats_screens_iterator(formats.reply); screens.rem > 0;
         xcb_render_pictscreen_next(&screens))
        for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem > 0;
             xcb_render_pictdepth_next(&depths))
            for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_render_pictvisual_next(&visuals))
                if (visuals.data->visual == visual)
                    sourceFormat = visuals.data->format;
}

XcbPictureOutput::~XcbPictureOutput()
{
    release();
    if (destination != 0)
        xcb_render_free_picture(connection, destination);
    xcb_free_gc(connection, context);
    xcb_flush(connection);
}

bool XcbPictureOutput::attach(Buffer& buffer, std::size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    // The server only reads the pixels; a remote server cannot attach at all.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, static_cast<std::uint32_t>(id), 1));
    // Gone as soon as both sides let go of it, however the program ends.
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        std::free(error);
        shmdt(memory);
        return false;
    }
    buffer.pixels = static_cast<std::uint32_t*>(memory);
    buffer.segment = segment;
    return true;
}

void XcbPictureOutput::releaseScaling()
{
    if (source != 0) {
        xcb_render_free_picture(connection, source);
        xcb_free_pixmap(connection, pixmap);
    }
    source = 0;
    pixmap = 0;
    serverScale = 1;
}

void XcbPictureOutput::release()
{
    releaseScaling();
    for (Buffer& buffer : buffers) {
        waitUntilRead(buffer);
        if (buffer.segment != 0) {
            xcb_shm_detach(connection, buffer.segment);
            shmdt(buffer.pixels);
        }
        buffer = Buffer{};
    }
    bufferWidth = bufferHeight = 0;
}

bool XcbPictureOutput::resize(int width, int height)
{
    releaseScaling();
    return allocate(width, height);
}

bool XcbPictureOutput::resizeScaled(int width, int height, int scale)
{
    if (scale <= 1 || !canScaleOnServer() || width * scale > UINT16_MAX || height * scale > UINT16_MAX)
        return false;
    releaseScaling();
    if (!allocate(width, height) || !shared)
        return false;
    if (destination == 0) {
        destination = xcb_generate_id(connection);
        xcb_render_create_picture(connection, destination, window, sourceFormat, 0, nullptr);
    }
    pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth, pixmap, window, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height));
    source = xcb_generate_id(connection);
    xcb_render_create_picture(connection, source, pixmap, sourceFormat, 0, nullptr);
    // Window pixel x samples the pixmap at (x + 0.5) / scale. 1 / scale is
    // rounded down: the sample then drifts left by under (x + 1) / 65536 of
    // a pixel, far from the next pixel's edge (1 / (2 scale) away) for any
    // window below 6 500 pixels, so every pixel lands in its own square.
    const xcb_render_fixed_t step = fixedOne / scale;
    const xcb_render_transform_t shrink{step, 0, 0, 0, step, 0, 0, 0, fixedOne};
    xcb_render_set_picture_transform(connection, source, shrink);
    xcb_render_set_picture_filter(connection, source, static_cast<std::uint16_t>(sizeof nearestFilter - 1),
                                  nearestFilter, 0, nullptr);
    serverScale = scale;
    return true;
}

bool XcbPictureOutput::allocate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width == bufferWidth && height == bufferHeight)
        return true;
    release();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (shared) {
        for (Buffer& buffer : buffers)
            shared = shared && attach(buffer, count * sizeof(std::uint32_t));
        if (!shared)
            release();
    }
    if (!shared) {
        for (Buffer& buffer : buffers) {
            buffer.own.assign(count, 0);
            buffer.pixels = buffer.own.data();
        }
    }
    bufferWidth = width;
    bufferHeight = height;
    return true;
}

void XcbPictureOutput::waitUntilRead(Buffer& buffer)
{
    if (!buffer.beingRead)
        return;
    // Requests are handled in order: the reply comes after the server has
    // read the picture. Two pictures later it has nearly always come.
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, buffer.sync, &reply, &error) == 0)
        reply = xcb_wait_for_reply(connection, buffer.sync, &error);
    std::free(reply);
    std::free(error);
    buffer.beingRead = false;
}

std::uint32_t* XcbPictureOutput::writable(int index)
{
    Buffer& buffer = buffers.at(static_cast<std::size_t>(index));
    waitUntilRead(buffer);
    return buffer.pixels;
}

void XcbPictureOutput::show(int index, std::span<const PixelRect> rects)
{
    Buffer& buffer = buffers.at(static_cast<std::size_t>(index));
    if (buffer.pixels == nullptr)
        return;
    const PixelRect bounds{0, 0, bufferWidth, bufferHeight};
    PixelRect box{};
    std::int64_t changed = 0;
    for (const PixelRect& r : rects) {
        const PixelRect part = intersection(r, bounds);
        box = boundingUnion(box, part);
        changed += part.area();
    }
    if (box.empty())
        return;
    const auto bytes = [](std::int64_t pixels) { return static_cast<std::size_t>(pixels) * sizeof(std::uint32_t); };
    if (shared && bytes(changed) > largestCopiedPut) {
        putFromSharedMemory(buffer, box);
        compositeScaled(box);
    } else if (bytes(box.area()) <= largestCopiedPut || box.area() <= 2 * changed) {
        // The buffer holds the whole picture, so what lies between the
        // changes is shown as it already is: one request for all of them
        // costs less than one for each, on both sides of the connection.
        putThroughConnection(buffer, box);
        compositeScaled(box);
    } else {
        // Small changes far apart (a figure here, a counter there): the box
        // would carry mostly pixels that did not change, or go through
        // shared memory and wake a thread of ours for its reply. A request
        // each, in one write.
        for (const PixelRect& r : rects)
            if (const PixelRect part = intersection(r, bounds); !part.empty()) {
                putThroughConnection(buffer, part);
                compositeScaled(part);
            }
    }
    xcb_flush(connection);
}

void XcbPictureOutput::putFromSharedMemory(Buffer& buffer, PixelRect box)
{
    const auto x = static_cast<std::uint16_t>(box.left);
    const auto y = static_cast<std::uint16_t>(box.top);
    xcb_shm_put_image(connection, target(), context, static_cast<std::uint16_t>(bufferWidth),
                      static_cast<std::uint16_t>(bufferHeight), x, y, static_cast<std::uint16_t>(box.right - box.left),
                      static_cast<std::uint16_t>(box.bottom - box.top), static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, buffer.segment, 0);
    ++requests;
    // Shown again while the server may still read it (after an exposure):
    // only the newest request's reply matters.
    if (buffer.beingRead)
        xcb_discard_reply(connection, buffer.sync);
    buffer.sync = xcb_get_input_focus(connection).sequence;
    buffer.beingRead = true;
}

void XcbPictureOutput::putThroughConnection(const Buffer& buffer, PixelRect box)
{
    // Cut into strips that fit into one request each.
    const int width = box.right - box.left;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    const std::size_t limit = static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
    const int rowsPerStrip = static_cast<int>(std::max<std::size_t>(1, (limit - putImageHeader) / rowBytes));
    for (int top = box.top; top < box.bottom; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, box.bottom - top);
        strip.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
        for (int r = 0; r < rows; ++r)
            std::memcpy(strip.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width),
                        buffer.pixels + static_cast<std::size_t>(top + r) * stride() +
                            static_cast<std::size_t>(box.left),
                        rowBytes);
        ++requests;
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target(), context, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(box.left),
                      static_cast<std::int16_t>(top), 0, depth, static_cast<std::uint32_t>(strip.size() * 4),
                      reinterpret_cast<const std::uint8_t*>(strip.data()));
    }
}

void XcbPictureOutput::compositeScaled(PixelRect box)
{
    if (serverScale <= 1)
        return;
    const int s = serverScale;
    // The source is sampled through its transform at the window's
    // coordinates, so both origins are the window's.
    const auto x = static_cast<std::int16_t>(box.left * s);
    const auto y = static_cast<std::int16_t>(box.top * s);
    xcb_render_composite(connection, XCB_RENDER_PICT_OP_SRC, source, XCB_NONE, destination, x, y, 0, 0, x, y,
                         static_cast<std::uint16_t>((box.right - box.left) * s),
                         static_cast<std::uint16_t>((box.bottom - box.top) * s));
    ++composites;
}

} // namespace vk
