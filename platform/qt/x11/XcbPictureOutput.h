// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two picture buffers of a window on an X server, and the way they are
// shown: one request a picture, the box around everything that changed,
// through shared memory where the server offers it and the change is large
// (it reads the pixels straight from our memory), else through the
// connection; only small changes far apart go in a request each.
// At a factor above 1, where the server has RENDER and shared memory, the
// buffers stay at the picture's own size: what changed goes into a pixmap
// of that size, and the server scales it into the window, nearest
// neighbour, in one Composite request after each put (exact at a whole
// factor), so only a ninth of the bytes at scale 3 are ours to write.
// Uses the connection Qt already has. Only windows of 24-bit true colour
// with 32-bit pixels, the usual case, are served: open() declines any other.

#include "platform/qt/PictureSink.h"

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

class XcbPictureOutput final : public PictureSink {
public:
    // Null when the program does not run on X or the window's pixels have
    // another format.
    static std::unique_ptr<XcbPictureOutput> open(std::uintptr_t window);
    ~XcbPictureOutput() override;
    XcbPictureOutput(const XcbPictureOutput&) = delete;
    XcbPictureOutput& operator=(const XcbPictureOutput&) = delete;

    bool resize(int width, int height) override;
    bool resizeScaled(int width, int height, int scale) override;
    std::uint32_t* writable(int buffer) override;
    std::size_t stride() const override { return static_cast<std::size_t>(bufferWidth); }
    void show(int buffer, std::span<const PixelRect> rects) override;

    bool sharesMemory() const { return shared; }
    // Whether the server could scale the picture (RENDER and shared memory),
    // and whether it does at the buffers' present size.
    bool canScaleOnServer() const { return sourceFormat != 0 && shared && allowServerScaling; }
    bool scalesOnServer() const { return serverScale > 1; }
    // Off: resizeScaled() declines, as on a server without RENDER.
    void setServerScaling(bool allowed) { allowServerScaling = allowed; }
    // Requests that carried or put pixels so far; each is followed by one
    // Composite of the same area where the server scales.
    std::uint64_t requestsSent() const { return requests; }
    std::uint64_t compositesSent() const { return composites; }

private:
    struct Buffer {
        std::uint32_t* pixels = nullptr;
        xcb_shm_seg_t segment = 0;
        std::vector<std::uint32_t> own; // without shared memory
        // Shown from shared memory: the server may still read it until the
        // reply to the request sent after that (`sync`) has come. The reply
        // is taken when the buffer is wanted again, by then long there: the
        // program is never woken for it, as it would be for an event.
        bool beingRead = false;
        unsigned int sync = 0;
    };

    XcbPictureOutput(xcb_connection_t* connection, xcb_window_t window, xcb_visualid_t visual, std::uint8_t depth);
    void findRenderFormat(xcb_visualid_t visual);
    void release();
    void releaseScaling();
    bool allocate(int width, int height);
    bool attach(Buffer& buffer, std::size_t bytes);
    // Waits until the server no longer reads the buffer.
    void waitUntilRead(Buffer& buffer);
    // Where puts go: the window, or the pixmap the server scales from.
    xcb_drawable_t target() const { return serverScale > 1 ? pixmap : window; }
    void putThroughConnection(const Buffer& buffer, PixelRect box);
    void putFromSharedMemory(Buffer& buffer, PixelRect box);
    // The pixmap's box into the window, scaled; nothing without scaling.
    void compositeScaled(PixelRect box);

    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_gcontext_t context = 0;
    std::uint8_t depth;
    bool shared = false;
    std::uint64_t requests = 0;
    std::uint64_t composites = 0;
    // RENDER's format of the window's visual; 0 without RENDER.
    xcb_render_pictformat_t sourceFormat = 0;
    bool allowServerScaling = true;
    int serverScale = 1;
    xcb_pixmap_t pixmap = 0;
    xcb_render_picture_t source = 0;
    xcb_render_picture_t destination = 0;
    std::array<Buffer, 2> buffers;
    std::vector<std::uint32_t> strip; // a box's rows one after the other
    int bufferWidth = 0;
    int bufferHeight = 0;
};

} // namespace vk
