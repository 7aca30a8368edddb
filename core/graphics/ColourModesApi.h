// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour choices as plain C functions, for front ends that call in from
// another language (the browser page through the WebAssembly build's
// exports): the same numbers as the desktop program's.

#ifdef __cplusplus
extern "C" {
#endif

int vk_colour_mode_count(void);
// The name kept in the settings ("game", "redWeak", ...) and the text the
// player sees; null outside 0 to count - 1.
const char* vk_colour_mode_name(int mode);
const char* vk_colour_mode_text(int mode);
// The mode of a name; -1 when there is none.
int vk_colour_mode_of_name(const char* name);
// `count` colours as red, green, blue bytes from `rgb` through the mode
// into `out` (which may be `rgb`); an unknown mode copies them.
void vk_show_colours(int mode, const unsigned char* rgb, unsigned char* out, int count);

#ifdef __cplusplus
}
#endif
