// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recorded games for the tests of uploads: a golden demo as a machine that
// drew only some of its ticks records it, what it replays to, and gzip as
// the game sends it.

#include "core/demo/RunReplay.h"

#include <QByteArray>

namespace vk::portal::testing {

QByteArray gzipped(const QByteArray& data);
// A golden demo of tools/sim/golden by its file name.
QByteArray golden(const char* name);
// `text` with `from` replaced; a test failure when `from` is not in it.
QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to);
// The golden game that ends in game over, with late ticks.
QByteArray lateRecording();
// What the recording replays to, with the game's own assets.
demo::ReplayOutcome replayed(const QByteArray& text);

} // namespace vk::portal::testing
