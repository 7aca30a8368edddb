// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/WindowMemory.h"

#include "platform/qt/MainWindow.h"

#include "app/desktop/ViewMenu.h"
#include "app/desktop/WindowPlace.h"
#include "app/shell/CommandLine.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vk {

// Carries the window's scale, full-screen wish and place from one run to the next through the
// settings store. restoreWindow sets the scale first, because the size that decides the place is
// read after it; fitShownWindow corrects that scale later, and saveWindow writes the values that
// restoreWindow reads. Places are stored relative to a screen's free area, so the writing and the
// reading side must keep the same origin.
StartScale restoreWindow(MainWindow& window, const SettingsStore& settings, int commandLineScale,
                         bool commandLineFullScreen)
{
    const ScaleRoom room = window.scaleRoom();
    int remembered = 0;
    // windowFactor wins and is used as it stands; windowScale is tried only when there is no
    // usable factor, and is converted with the device ratio first. The ranges are checked before
    // the casts, so an absurd stored number is passed over, and 0 means nothing is remembered.
    if (const auto factor = readStoredNumber(settings, setting::windowFactor);
        factor && *factor >= 1 && *factor <= largestMenuFactor)
        remembered = static_cast<int>(*factor);
    else if (const auto scale = readStoredNumber(settings, setting::windowScale);
             scale && *scale >= 1 && *scale <= largestMenuScale)
        remembered = deviceFactor(static_cast<int>(*scale), room.deviceRatio);
    const StartScale start = startScale(commandLineScale, remembered, room, maximumScale, largestMenuFactor);
    window.setScale(start.factor);
    window.fullScreen().setWanted(commandLineFullScreen || readStoredFlag(settings, setting::windowFullScreen, false));

    std::vector<ScreenArea> screens;
    // windowPosition falls back to the front of the list, so the primary screen goes in first and
    // is skipped in the loop below.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back({primary->name().toStdString(),
                           {primary->availableGeometry().x(), primary->availableGeometry().y(),
                            primary->availableGeometry().width(), primary->availableGeometry().height()}});
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens.push_back({s->name().toStdString(),
                               {s->availableGeometry().x(), s->availableGeometry().y(), s->availableGeometry().width(),
                                s->availableGeometry().height()}});
    std::optional<StoredPlace> place;
    const auto name = settings.readString(setting::windowScreen);
    const auto x = readStoredNumber(settings, setting::windowX);
    const auto y = readStoredNumber(settings, setting::windowY);
    if (name && x && y)
        place = StoredPlace{*name, static_cast<int>(*x), static_cast<int>(*y)};
    const QSize size = window.sizeHint();
    const auto [left, top] = windowPosition(screens, place, size.width(), size.height());
    window.move(left, top);
    return start;
}

void fitShownWindow(MainWindow& window)
{
    if (window.isFullScreenShown() || window.fullScreen().wanted() || window.scaleFits(window.scale()))
        return;
    window.changeScale(fittingFactors(window.scaleRoom(), window.scale()).back());
}

void saveWindow(const MainWindow& window, SettingsStore& settings)
{
    settings.writeInt(setting::windowFactor,
                      static_cast<std::uint32_t>(std::clamp(window.scale(), 1, largestMenuFactor)));
    const bool full = window.fullScreen().wanted();
    settings.writeInt(setting::windowFullScreen, full ? 1 : 0);
    // In full screen the window's own place is not where it stood: the
    // place of the last plain window stays.
    if (full || window.isFullScreenShown())
        return;
    QScreen* where = window.QWidget::screen();
    if (where == nullptr)
        return;
    const QRect area = where->availableGeometry();
    // With a free area starting at (0, 30) and a frame at (100, 130), this gives (100, 100);
    // windowPosition adds the area's corner back.
    const QPoint at = window.frameGeometry().topLeft() - area.topLeft();
    settings.writeString(setting::windowScreen, where->name().toStdString());
    // The store takes unsigned numbers: a frame at -8 would wrap to a huge value, so it is kept as
    // 0.
    settings.writeInt(setting::windowX, static_cast<std::uint32_t>(std::max(0, at.x())));
    settings.writeInt(setting::windowY, static_cast<std::uint32_t>(std::max(0, at.y())));
}

} // namespace vk
