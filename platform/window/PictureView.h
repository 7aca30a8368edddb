#pragma once
// The client area of the main window: the game picture, centred on black at
// the largest whole factor of device pixels that fits, never blurred; or, as
// a choice, filling the area as far as its shape allows, sharp at a whole
// factor and then scaled down once, smoothly.

#include "window/Presentation.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace vk {

class Screen;

class PictureView final : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The size the window asks for: the picture at this whole factor.
    void setPreferredScale(int factor);
    int preferredScaleFactor() const { return preferredScale; }
    // The view's size for the picture at this scale on the view's display.
    QSize sizeFor(int factor) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Converts the picture when it, its palette or the factor changed since
    // the last call, and schedules a repaint. An unchanged picture is still
    // on screen: Qt repaints exposed areas from the last conversion.
    // Returns whether anything changed.
    bool present(const Screen& screen);

    enum class Fill { WholeFactor, Sharp };
    void setFill(Fill mode);
    Fill fill() const { return fillMode; }

    // The factor of device pixels per picture pixel at the current size.
    int currentScale() const;
    // Where the picture is shown, in the view's coordinates.
    QRectF shownRect() const { return pictureRect(); }
    const QImage& image() const { return converted; }

    // A double-click on the picture (the full-screen arrangement has no
    // caption to double-click).
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Where the converted picture lies in the view, in its coordinates.
    QRectF pictureRect() const;

    // The factor the picture is converted at, and the size it is shown at
    // in device pixels.
    SharpFill layout() const;

    int preferredScale = 1;
    Fill fillMode = Fill::WholeFactor;
    QImage converted;
    std::vector<std::uint8_t> lastPixels;
    const void* lastPalette = nullptr;
    std::uint32_t lastPaletteVersion = 0;
    int lastScale = 0;
    ColourTable colours{};
};

} // namespace vk
