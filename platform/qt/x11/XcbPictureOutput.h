// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two picture buffers of a window on an X server, and the way they are
// shown: one request a picture, the box around everything that changed,
// through shared memory where the server offers it and the change is large
// (it reads the pixels straight from our memory), else through the
// connection; only small changes far apart go in a request each.
// Uses the connection Qt already has. Only windows of 24-bit true colour
// with 32-bit pixels, the usual case, are served: open() declines any other.

#include "platform/qt/PictureSink.h"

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
    std::uint32_t* writable(int buffer) override;
    std::size_t stride() const override { return static_cast<std::size_t>(bufferWidth); }
    void show(int buffer, std::span<const PixelRect> rects) override;

    bool sharesMemory() const { return shared; }
    // Requests sent to show pictures so far.
    std::uint64_t requestsSent() const { return requests; }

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

    XcbPictureOutput(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
    void release();
    bool attach(Buffer& buffer, std::size_t bytes);
    // Waits until the server no longer reads the buffer.
    void waitUntilRead(Buffer& buffer);
    void putThroughConnection(const Buffer& buffer, PixelRect box);
    void putFromSharedMemory(Buffer& buffer, PixelRect box);

    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_gcontext_t context = 0;
    std::uint8_t depth;
    bool shared = false;
    std::uint64_t requests = 0;
    std::array<Buffer, 2> buffers;
    std::vector<std::uint32_t> strip; // a box's rows one after the other
    int bufferWidth = 0;
    int bufferHeight = 0;
};

} // namespace vk
