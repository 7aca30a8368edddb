// SPDX-License-Identifier: GPL-3.0-or-later
// The browser page's key choice and colour choice, the same as the desktop
// program's: each of the game's actions has one or two keys of the player's
// choosing, kept in localStorage by KeyboardEvent.code (a key's name, the
// same on every layout's key), and the colours go through the game's own
// C entry points (vk_show_colours), so that every front end shows the same
// numbers. The game behind the page sees only its own keys.

export const ACTIONS = ['left', 'right', 'up', 'down', 'fire', 'start'];

// The game's key for each action, as the core names them.
export const GAME_KEYS = {
  left: 'Left', right: 'Right', up: 'Up', down: 'Down', fire: 'Space', start: 'Return',
};

export const ACTION_TEXTS = {
  left: 'Vänster/Left', right: 'Höger/Right', up: 'Upp/Up', down: 'Ner/Down',
  fire: 'Slå och knuffa/Fire', start: 'Starta/Start',
};

export const KEYS_PER_ACTION = 2;

export function defaultKeys() {
  return {
    left: ['ArrowLeft'], right: ['ArrowRight'], up: ['ArrowUp'], down: ['ArrowDown'],
    fire: ['Space'], start: ['Enter', 'NumpadEnter'],
  };
}

// Keys the page or the browser use for themselves: F1 new game, F10 the
// menu, F11 and Escape full screen, P pause, M mute, and the keys that open
// menus.
export const PROGRAM_KEYS = new Set([
  'F1', 'F10', 'F11', 'Escape', 'KeyP', 'KeyM',
  'AltLeft', 'AltRight', 'MetaLeft', 'MetaRight', 'ContextMenu', 'Tab',
]);

export const STORAGE_KEYS = 'vindelkast.keys';
export const STORAGE_COLOURS = 'vindelkast.colours';

export class KeyMap {
  // storage: localStorage or anything with getItem and setItem.
  constructor(storage) {
    this.storage = storage;
    this.keys = defaultKeys();
    this.load();
  }

  load() {
    let stored = null;
    try {
      stored = JSON.parse(this.storage?.getItem(STORAGE_KEYS) ?? 'null');
    } catch {
      stored = null;
    }
    const chosen = { left: [], right: [], up: [], down: [], fire: [], start: [] };
    const usable = stored && typeof stored === 'object';
    let failed = [];
    for (const action of ACTIONS) {
      const codes = usable && Array.isArray(stored[action]) ? stored[action] : null;
      const ok = codes && codes.length >= 1 && codes.length <= KEYS_PER_ACTION &&
        codes.every((code, place) => this.#allowed(chosen, action, place, code));
      if (ok)
        codes.forEach((code, place) => { chosen[action][place] = code; });
      else
        failed.push(action);
    }
    // An action without a usable setting gets its usual keys where they
    // are free; one left without any key brings back every usual key.
    const usual = defaultKeys();
    for (const action of failed) {
      for (const code of usual[action])
        if (this.#allowed(chosen, action, chosen[action].length, code))
          chosen[action].push(code);
      if (chosen[action].length === 0) {
        this.keys = usual;
        return;
      }
    }
    this.keys = chosen;
  }

  save() {
    this.storage?.setItem(STORAGE_KEYS, JSON.stringify(this.keys));
  }

  reset() {
    this.keys = defaultKeys();
  }

  actionOf(code) {
    for (const action of ACTIONS)
      if (this.keys[action].includes(code))
        return action;
    return null;
  }

  // Why the key cannot go to that place of the action, or null.
  refusal(action, place, code) {
    return this.#why(this.keys, action, place, code);
  }

  // Puts the key there unless refused; null empties a second place.
  assign(action, place, code) {
    if (this.refusal(action, place, code) !== null)
      return false;
    const list = this.keys[action].slice();
    if (code === null)
      list.splice(place, 1);
    else
      list[place] = code;
    this.keys[action] = list.filter((c) => c !== undefined);
    return true;
  }

  describe(action, joiner = ' or ') {
    return this.keys[action].join(joiner);
  }

  #allowed(keys, action, place, code) {
    return typeof code === 'string' && this.#why(keys, action, place, code) === null;
  }

  #why(keys, action, place, code) {
    if (!ACTIONS.includes(action) || place < 0 || place >= KEYS_PER_ACTION)
      return 'Ingen sådan plats/No such place';
    if (code === null)
      return place === 0 ? 'Varje handling behöver en tangent/Every action needs a key' : null;
    if (!code)
      return 'Den tangenten kan inte väljas/That key cannot be chosen';
    if (PROGRAM_KEYS.has(code))
      return `${code} används av programmet/${code} is used by the program`;
    for (const other of ACTIONS) {
      const at = keys[other].indexOf(code);
      if (at >= 0 && !(other === action && at === place))
        return `${code} används redan till ${ACTION_TEXTS[other]}/${code} is already used for ${ACTION_TEXTS[other]}`;
    }
    return null;
  }
}

// Listens on the target (the page's canvas or window) and tells the game
// its own keys: press(gameKey) and release(gameKey) with the core's names.
// A game key with two keys is up only when both are up. Returns a function
// that stops listening.
export function attachKeys(target, keyMap, press, release) {
  const held = new Map(); // code -> action
  const countHeld = (action) => [...held.values()].filter((a) => a === action).length;
  const down = (event) => {
    const action = keyMap.actionOf(event.code);
    if (action === null)
      return;
    event.preventDefault?.();
    if (event.repeat || held.has(event.code))
      return;
    held.set(event.code, action);
    if (countHeld(action) === 1)
      press(GAME_KEYS[action]);
  };
  const up = (event) => {
    const action = held.get(event.code);
    if (action === undefined)
      return;
    held.delete(event.code);
    if (countHeld(action) === 0)
      release(GAME_KEYS[action]);
  };
  const lost = () => {
    for (const action of new Set(held.values()))
      release(GAME_KEYS[action]);
    held.clear();
  };
  target.addEventListener('keydown', down);
  target.addEventListener('keyup', up);
  target.addEventListener('blur', lost);
  return () => {
    target.removeEventListener('keydown', down);
    target.removeEventListener('keyup', up);
    target.removeEventListener('blur', lost);
  };
}

// The colour choices, from the game's own C entry points of an emscripten
// module built with them exported (_vk_colour_mode_count and friends,
// _malloc, _free, UTF8ToString and HEAPU8).
export function colourModes(module) {
  const modes = [];
  for (let m = 0; m < module._vk_colour_mode_count(); ++m)
    modes.push({
      index: m,
      name: module.UTF8ToString(module._vk_colour_mode_name(m)),
      text: module.UTF8ToString(module._vk_colour_mode_text(m)),
    });
  return modes;
}

// RGB bytes (a Uint8Array of 3 per colour) through the chosen mode; the
// page applies it where its palette becomes the canvas's colours.
export function showColours(module, modeIndex, rgb) {
  const at = module._malloc(rgb.length);
  try {
    module.HEAPU8.set(rgb, at);
    module._vk_show_colours(modeIndex, at, at, rgb.length / 3);
    return module.HEAPU8.slice(at, at + rgb.length);
  } finally {
    module._free(at);
  }
}

export function storedColourMode(storage) {
  return storage?.getItem(STORAGE_COLOURS) ?? 'game';
}

export function storeColourMode(storage, name) {
  storage?.setItem(STORAGE_COLOURS, name);
}
