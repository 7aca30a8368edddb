// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client area of the main window: the game picture, centred on black at
// the largest whole factor of device pixels that fits, never blurred; or, as
// a choice, filling the area as far as its shape allows, sharp at a whole
// factor and then scaled down once, smoothly.

#include "platform/qt/Presentation.h"
#include "platform/qt/ShownPixels.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace vk {

class PictureSurface;
class RecordedScreen;

class PictureView final : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The size the window asks for: the picture at this whole factor of
    // device pixels.
    void setPreferredScale(int factor);
    int preferredScaleFactor() const { return preferredScale; }
    // The view's size for the picture at this many device pixels a picture
    // pixel on the view's display.
    QSize sizeFor(int factor) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Converts the picture when it, its palette or the factor changed since
    // the last call, and shows it: on X at a whole factor straight away from
    // buffers of our own, else by a repaint that Qt schedules. An unchanged
    // picture is still on screen: exposed areas are shown again from the
    // last conversion. Returns whether anything changed. Looks for changes
    // only where the Screen says there may be some (the caller forgets them
    // afterwards).
    bool present(const RecordedScreen& screen);
    // Whether the last present() showed the picture itself, not only
    // scheduled a repaint.
    bool presentsDirectly() const;
    // Whether the picture may be shown from our own buffers where the
    // platform allows it (on by default); off, Qt paints it everywhere.
    void allowDirectOutput(bool allowed);

    // How the palette's colours are shown (the player's colour choice).
    void setColourMode(ColourMode mode);
    ColourMode colourChoice() const { return colourMode; }

    enum class Fill { WholeFactor, Sharp };
    void setFill(Fill mode);
    Fill fill() const { return fillMode; }

    // The factor of device pixels per picture pixel at the current size.
    int currentScale() const;
    // Where the picture is shown, in the view's coordinates.
    QRectF shownRect() const { return pictureRect(); }
    // The picture as Qt paints it; not kept up while it is shown directly.
    const QImage& image() const { return converted; }

    // A double-click on the picture (the full-screen arrangement has no
    // caption to double-click).
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The direct surface for this layout, made on first use; null when the
    // picture is painted by Qt.
    PictureSurface* surfaceFor(const SharpFill& shown);
    void placeSurface();
    void placeSurface(const SharpFill& shown, double ratio);

    // Where the converted picture lies in the view, in its coordinates.
    QRectF pictureRect() const;
    QRectF pictureRectAt(const SharpFill& shown, double ratio) const;

    // The factor the picture is converted at, and the size it is shown at
    // in device pixels.
    SharpFill layout() const;
    SharpFill layoutAt(double ratio) const;

    int preferredScale = 1;
    Fill fillMode = Fill::WholeFactor;
    QImage converted;
    ShownPixels shownPixels;
    const void* lastPalette = nullptr;
    std::uint32_t lastPaletteVersion = 0;
    int lastScale = 0;
    ColourTable colours{};
    ColourMode colourMode = ColourMode::Game;
    PictureSurface* surface = nullptr; // a child widget, owned by the view
    bool directAllowed = true;
    bool surfaceTried = false;
};

} // namespace vk
