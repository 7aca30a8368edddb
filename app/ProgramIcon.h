#pragma once
// The program's icon, drawn from the game's own art: a ghost rising from a
// box, in the play screen's colours. The running program and the build step
// that writes the desktop icons draw it the same way.

#include <QIcon>
#include <QImage>

namespace vk {

// The 32 x 32 picture from the embedded art (the resource source must be
// installed); a null image when the art is missing.
QImage iconArt();

// The art at a whole factor of its size; pixels stay square.
QImage iconAtSize(const QImage& art, int size);

QIcon programIcon();

} // namespace vk
