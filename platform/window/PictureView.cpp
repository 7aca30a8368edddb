/*
 * Keeps a true-colour copy of the last picture given to it and paints from that copy alone, so Qt
 * can ask for a repaint at any moment without a Screen at hand. present compares the indices, the
 * palette and the factor with those of the last conversion, converts again when one of them
 * differs and then schedules the repaint. Factors and image sizes count device pixels, while
 * widget sizes and the painter use logical units, so the device pixel ratio converts between the
 * two.
 */
#include "PictureView.h"

#include "Screen.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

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

QSize PictureView::sizeHint() const
{
    return {Screen::screenWidth * preferredScale, Screen::screenHeight * preferredScale};
}

QSize PictureView::minimumSizeHint() const { return {Screen::screenWidth, Screen::screenHeight}; }

int PictureView::currentScale() const
{
    // A view of 640 x 800 logical units at ratio 1.5 covers 960 x 1200 device pixels, which gives
    // a 320 x 400 picture the factor 3 instead of 2.
    const double ratio = devicePixelRatioF();
    return wholeScale(width() * ratio, height() * ratio, Screen::screenWidth, Screen::screenHeight);
}

void PictureView::present(const Screen& screen)
{
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0)
        return;
    const auto count = static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
    const Palette& palette = screen.paletteToPresent();
    const int scale = currentScale();
    const bool paletteChanged = &palette != lastPalette || palette.version() != lastPaletteVersion;
    // The size is compared first, so memcmp reads no further than the kept pixels.
    const bool pictureChanged =
        lastPixels.size() != count || std::memcmp(lastPixels.data(), screen.pixels, count) != 0;
    if (!paletteChanged && !pictureChanged && scale == lastScale && !converted.isNull())
        return;

    if (paletteChanged) {
        colours = colourTable(palette);
        lastPalette = &palette;
        lastPaletteVersion = palette.version();
    }
    const QSize size(screen.width * scale, screen.height * scale);
    if (converted.size() != size)
        converted = QImage(size, QImage::Format_RGB32);
    // bytesPerLine counts bytes, but expandPicture steps its rows in 32-bit pixels.
    expandPicture(screen.pixels, screen.width, screen.height, colours,
                  reinterpret_cast<std::uint32_t*>(converted.bits()),
                  static_cast<std::size_t>(converted.bytesPerLine()) / sizeof(std::uint32_t), scale);
    lastPixels.assign(screen.pixels, screen.pixels + count);
    lastScale = scale;
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (converted.isNull())
        return;
    const double ratio = devicePixelRatioF();
    // Placed on whole device pixels, one picture pixel per device-pixel square.
    if (converted.devicePixelRatio() != ratio)
        converted.setDevicePixelRatio(ratio);
    // With 1000 device pixels for a 960 wide image, left is 20; an image larger than the view gets
    // a negative offset and is cut on both sides.
    const double left = std::floor((width() * ratio - converted.width()) / 2.0);
    const double top = std::floor((height() * ratio - converted.height()) / 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(left / ratio, top / ratio), converted);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

} // namespace vk
