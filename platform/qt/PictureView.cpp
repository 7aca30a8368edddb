// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/PictureView.h"

#include "core/redraw/RecordedScreen.h"

#include "platform/qt/WindowScale.h"
#include "platform/qt/x11/PictureSurface.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vk {

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The whole area is painted on every paint event, black margins included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void PictureView::setPreferredScale(int factor)
{
    preferredScale = std::max(1, factor);
    updateGeometry();
}

QSize PictureView::sizeFor(int factor) const
{
    // Sized in device pixels: on a display scaled by a fraction the picture
    // fills the view at a whole factor instead of sitting in a black frame.
    const double ratio = devicePixelRatioF();
    return {windowLength(Screen::screenWidth, factor, ratio), windowLength(Screen::screenHeight, factor, ratio)};
}

QSize PictureView::sizeHint() const { return sizeFor(preferredScale); }

QSize PictureView::minimumSizeHint() const { return sizeFor(1); }

int PictureView::currentScale() const
{
    const double ratio = devicePixelRatioF();
    return wholeScale(width() * ratio, height() * ratio, Screen::screenWidth, Screen::screenHeight);
}

void PictureView::setFill(Fill mode)
{
    if (mode == fillMode)
        return;
    fillMode = mode;
    update();
}

SharpFill PictureView::layout() const { return layoutAt(devicePixelRatioF()); }

SharpFill PictureView::layoutAt(double ratio) const
{
    if (fillMode == Fill::Sharp)
        return sharpFill(width() * ratio, height() * ratio, Screen::screenWidth, Screen::screenHeight);
    const int scale = wholeScale(width() * ratio, height() * ratio, Screen::screenWidth, Screen::screenHeight);
    return {scale, Screen::screenWidth * scale, Screen::screenHeight * scale, false};
}

void PictureView::allowDirectOutput(bool allowed)
{
    directAllowed = allowed;
    if (!allowed && surface != nullptr) {
        surface->hide();
        lastScale = 0;
        update();
    }
}

bool PictureView::presentsDirectly() const { return surface != nullptr && !surface->isHidden(); }

PictureSurface* PictureView::surfaceFor(const SharpFill& shown)
{
    // The smooth step of the sharp fill stays with Qt's painter.
    if (!directAllowed || shown.smoothed || !isVisible())
        return nullptr;
    if (!surfaceTried) {
        surfaceTried = true;
        surface = PictureSurface::create(this);
    }
    return surface;
}

void PictureView::placeSurface()
{
    const double ratio = devicePixelRatioF();
    placeSurface(layoutAt(ratio), ratio);
}

void PictureView::placeSurface(const SharpFill& shown, double ratio)
{
    if (surface == nullptr)
        return;
    // Asked on every picture: only a new place reaches the window system.
    const QRect place = pictureRectAt(shown, ratio).toAlignedRect();
    if (place != surface->geometry())
        surface->setGeometry(place);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (presentsDirectly())
        placeSurface();
}

void PictureView::setColourMode(ColourMode mode)
{
    colourMode = mode;
    // The next present converts the whole picture with the new colours.
    lastPalette = nullptr;
}

bool PictureView::present(const RecordedScreen& screen)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0)
        return false;
    const auto w = static_cast<std::size_t>(screen.width);
    const Palette& palette = screen.paletteToPresent();
    // Looked up once: the ratio asks the window for its screen.
    const double ratio = devicePixelRatioF();
    const SharpFill shown = layoutAt(ratio);
    const int scale = shown.preScale;
    const bool paletteChanged = &palette != lastPalette || palette.version() != lastPaletteVersion;
    if (paletteChanged) {
        colours = colourTable(palette, colourMode);
        lastPalette = &palette;
        lastPaletteVersion = palette.version();
    }
    if (PictureSurface* direct = surfaceFor(shown)) {
        placeSurface(shown, ratio);
        if (direct->isHidden()) {
            direct->forget();
            direct->show();
            // The margins around it, painted by Qt.
            update();
        }
        // Qt's own conversion is stale from here on.
        lastScale = 0;
        return direct->present(screen.pixels, screen.width, screen.height, colours, scale, screen.changes().rects());
    }
    if (presentsDirectly()) {
        surface->hide();
        update();
    }
    const QSize size(screen.width * scale, screen.height * scale);
    const bool whole = paletteChanged || scale != lastScale || converted.size() != size;
    if (whole)
        shownPixels.forget();

    // Only the band of rows that changed since the last pass is converted
    // and repainted: during play most of the picture stays as it was.
    const ChangedRegion differed =
        shownPixels.differences(screen.pixels, screen.width, screen.height, screen.changes().rects());
    if (differed.isEmpty())
        return false;
    const PixelRect box = differed.boundingBox();
    const int first = box.top;
    const int last = box.bottom - 1;

    if (converted.size() != size)
        converted = QImage(size, QImage::Format_RGB32);
    const std::size_t stride = static_cast<std::size_t>(converted.bytesPerLine()) / sizeof(std::uint32_t);
    const std::size_t from = static_cast<std::size_t>(first) * w;
    expandPicture(screen.pixels + from, screen.width, last - first + 1, colours,
                  reinterpret_cast<std::uint32_t*>(converted.bits()) +
                      static_cast<std::size_t>(first) * static_cast<std::size_t>(scale) * stride,
                  stride, scale);
    shownPixels.take(screen.pixels, screen.width, screen.height, differed);
    lastScale = scale;
    if (whole) {
        update();
        return true;
    }
    const QRectF band = pictureRect();
    const double rowHeight = band.height() / screen.height;
    update(QRectF(band.left(), band.top() + first * rowHeight, band.width(), (last - first + 1) * rowHeight)
               .toAlignedRect()
               .adjusted(0, -1, 0, 1));
    return true;
}

QRectF PictureView::pictureRect() const
{
    const double ratio = devicePixelRatioF();
    return pictureRectAt(layoutAt(ratio), ratio);
}

QRectF PictureView::pictureRectAt(const SharpFill& shown, double ratio) const
{
    // Placed on whole device pixels: at a whole factor one picture pixel per
    // device-pixel square, when filling at the size the layout gives.
    const int w = shown.width;
    const int h = shown.height;
    const double left = std::floor((width() * ratio - w) / 2.0) / ratio;
    const double top = std::floor((height() * ratio - h) / 2.0) / ratio;
    return {left, top, w / ratio, h / ratio};
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool direct = presentsDirectly();
    if (converted.isNull() && !direct) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const double ratio = devicePixelRatioF();
    if (converted.devicePixelRatio() != ratio)
        converted.setDevicePixelRatio(ratio);
    const QRectF picture = pictureRect();
    const double shownWidth = picture.width() * ratio;
    if (direct) {
        // The surface shows the picture above this.
    } else if (std::abs(shownWidth - converted.width()) < 0.5) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(picture.topLeft(), converted);
    } else {
        // The one smooth step, from the sharp whole factor down to the fill.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(picture, converted);
    }
    // Only the margins are black: painting under the picture would cost as
    // much again as the picture itself.
    const QRectF area = rect();
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), picture.top() - area.top()), Qt::black);
    painter.fillRect(QRectF(area.left(), picture.bottom(), area.width(), area.bottom() + 1 - picture.bottom()),
                     Qt::black);
    painter.fillRect(QRectF(area.left(), picture.top(), picture.left() - area.left(), picture.height()), Qt::black);
    painter.fillRect(QRectF(picture.right(), picture.top(), area.right() + 1 - picture.right(), picture.height()),
                     Qt::black);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

} // namespace vk
