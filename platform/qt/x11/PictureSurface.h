// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture shown straight from our own buffers, in a window of its own
// inside the view, without Qt's painting: no backing store to paint into
// first and no wait on the window system before the next picture. Exists
// only where that is possible (see XcbPictureOutput); the view paints the
// picture itself everywhere else.

#include "platform/qt/Presentation.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>

namespace vk {

class SwappedPicture;
class XcbPictureOutput;

class PictureSurface final : public QWidget {
public:
    // Null when the picture cannot be shown this way here.
    static PictureSurface* create(QWidget* parent);
    ~PictureSurface() override;

    // Whether anything on the screen changed (see SwappedPicture).
    bool present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale,
                 std::span<const PixelRect> mayHaveChanged);
    // The next picture is shown whole.
    void forget();

    // Qt paints nothing here.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit PictureSurface(QWidget* parent);

    std::unique_ptr<XcbPictureOutput> output;
    std::unique_ptr<SwappedPicture> picture;
};

} // namespace vk
