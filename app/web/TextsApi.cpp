// SPDX-License-Identifier: GPL-3.0-or-later
// The program's rules and about texts for the browser game's text dialog.

#include "app/shell/Texts.h"

#include <emscripten/emscripten.h>

extern "C" {

// The dialog's caption and text (paragraphs apart by an empty line).
EMSCRIPTEN_KEEPALIVE const char* vk_text_caption(int selector) { return vk::dialogText(selector).caption; }
EMSCRIPTEN_KEEPALIVE const char* vk_text_body(int selector) { return vk::dialogText(selector).text; }

} // extern "C"
