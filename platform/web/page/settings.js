// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps in the browser between visits, and the player's
// choice of colours: kept in localStorage where the browser gives the page
// one, and shown through the core's own colour functions (from
// keys-and-colours.js) so that every front end shows the same numbers.
//
// One part of the page's module (platform/web/page-parts.cmake orders them):
// before the others, whose loading already reads what is kept.
/* global core, paletteVersion: writable, colourModes, showColours, storedColourMode, storeColourMode */

// The colours as the page shows them: the one place a palette for colour
// vision changes them. Takes and gives [red, green, blue].
export let transformColour = (rgb) => rgb;
export function setColourTransform(transform) {
  transformColour = transform;
  paletteVersion = -1;
}

// --- Kept between visits ---------------------------------------------
const store = window.localStorage;
const storedValue = (name, fallback) => {
  try {
    return store.getItem(name) ?? fallback;
  } catch {
    return fallback;
  }
};
const keepValue = (name, value) => {
  try {
    store.setItem(name, String(value));
  } catch {
    // A page without storage plays on; only what it would keep is lost.
  }
};

// --- The colours ------------------------------------------------------
function applyColours(name) {
  const mode = colourModes(core).find((m) => m.name === name)?.index ?? 0;
  if (mode <= 0) {
    setColourTransform((rgb) => rgb);
    return;
  }
  // The palette is taken again for every picture: each colour is worked
  // out once.
  const known = new Map();
  setColourTransform(([r, g, b]) => {
    const key = (r << 16) | (g << 8) | b;
    if (!known.has(key)) known.set(key, Array.from(showColours(core, mode, Uint8Array.of(r, g, b))));
    return known.get(key);
  });
}

function bindColours() {
  const choice = document.getElementById('colours');
  for (const mode of colourModes(core)) choice.add(new Option(mode.text, mode.name));
  choice.value = storedColourMode({ getItem: (name) => storedValue(name, null) });
  if (choice.selectedIndex < 0) choice.value = 'game';
  applyColours(choice.value);
  choice.addEventListener('change', () => {
    storeColourMode({ setItem: keepValue }, choice.value);
    applyColours(choice.value);
    choice.blur();
  });
}
