// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: writes the desktop icons, drawn from the embedded art, as
// <folder>/<size>x<size>/apps/vindelkast.png.

#include "app/desktop/ProgramIcon.h"

#include "resources/EmbeddedResources.h"

#include <QDir>

#include <cstdio>

// Scales one picture to six sizes and saves each as a PNG, stopping at the first that fails, so
// smaller sizes may already be on disk when it returns 1; a wrong argument count returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QImage art = vk::iconArt(vk::embeddedResourceSource());
    if (art.isNull()) {
        std::fprintf(stderr, "%s: the art for the icon is missing\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        // mkpath() also succeeds when the folder is already there, so the step can be run again.
        if (!QDir().mkpath(dir) || !vk::iconAtSize(art, size).save(dir + "/vindelkast.png", "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
