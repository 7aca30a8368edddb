// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, drawn from the game's own art: a ghost rising from a
// box, in the play screen's colours. The running program and the build step
// that writes the desktop icons draw it the same way.

#include <QIcon>
#include <QImage>

namespace vk {

class ResourceSource;

// The 32 x 32 picture from the game's art; a null image when the art is
// missing.
QImage iconArt(const ResourceSource& resources);

// The art at a whole factor of its size; pixels stay square.
QImage iconAtSize(const QImage& art, int size);

QIcon programIcon(const ResourceSource& resources);

} // namespace vk
