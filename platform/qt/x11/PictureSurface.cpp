// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11/PictureSurface.h"

#include "platform/qt/SwappedPicture.h"
#include "platform/qt/x11/XcbPictureOutput.h"

#include <QGuiApplication>

namespace vk {

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent)
{
    // A native window painted by us alone: Qt neither clears it nor paints it
    // into the backing store of the main window. Only this widget gets a
    // window of its own, not the view around it.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Keys stay with the view; a double-click goes on to it, ignored here.
    setFocusPolicy(Qt::NoFocus);
}

PictureSurface::~PictureSurface() = default;

PictureSurface* PictureSurface::create(QWidget* parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* surface = new PictureSurface(parent);
    surface->output = XcbPictureOutput::open(static_cast<std::uintptr_t>(surface->winId()));
    if (surface->output == nullptr) {
        delete surface;
        return nullptr;
    }
    surface->picture = std::make_unique<SwappedPicture>(*surface->output);
    return surface;
}

bool PictureSurface::present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale,
                             std::span<const PixelRect> mayHaveChanged)
{
    return picture->present(pixels, width, height, colours, scale, mayHaveChanged);
}

void PictureSurface::forget() { picture->forget(); }

void PictureSurface::paintEvent(QPaintEvent*)
{
    // Covered and shown again, or newly mapped: the last picture once more.
    picture->showAgain();
}

} // namespace vk
