// SPDX-License-Identifier: GPL-3.0-or-later
// The keys as the game gets them: which key does what (the player's own
// keys from keys-and-colours.js for the game's actions), the keys and
// on-screen buttons held at each tick, and the dialog in which the player
// chooses the keys.
//
// One part of the page's module (platform/web/page-parts.cmake orders them):
// after settings.js, whose stored keys it reads as it loads.
/* global KeyMap, ACTIONS, ACTION_TEXTS, KEYS_PER_ACTION, readableKeyName, storedValue, keepValue, body, audio, paused,
   setPaused, toggleFullScreen, formOpen, openDialog, showRulesKeys, watch, stopWatching */

// The core's key bits (its Key enumeration).
const keyBits = { right: 1, down: 2, left: 4, up: 8, fire: 16, start: 32, newGame: 64 };

// Which key does what: the one place a remapping changes. Keys not named
// here are the browser's.
export const keyActions = {
  ArrowRight: 'right',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowUp: 'up',
  Space: 'fire',
  Enter: 'start',
  NumpadEnter: 'start',
  F1: 'newGame',
  KeyP: 'pause',
  F11: 'fullScreen',
};

// --- The player's keys --------------------------------------------------
const keyMap = new KeyMap({ getItem: (name) => storedValue(name, null), setItem: keepValue });
// The game's actions take the player's keys; F1, P and F11 stay the page's.
function applyKeyMap() {
  for (const code of Object.keys(keyActions))
    if (ACTIONS.includes(keyActions[code])) delete keyActions[code];
  for (const action of ACTIONS) for (const code of keyMap.keys[action]) keyActions[code] = action;
}
applyKeyMap();

// What the player's keyboard shows on its writing keys, where the browser
// tells it (an A on the key a US keyboard calls Q).
let keyboardLayout = null;
navigator.keyboard
  ?.getLayoutMap?.()
  .then((layout) => {
    keyboardLayout = layout;
    showRulesKeys();
  })
  .catch(() => {});

// A key's name as the rules give it, Swedish/English where they differ.
function bothKeyNames(code) {
  const swedish = readableKeyName(code, true, keyboardLayout);
  const english = readableKeyName(code, false, keyboardLayout);
  return swedish === english ? swedish : `${swedish}/${english}`;
}

// --- Keys held ---------------------------------------------------------
const held = new Set();
const swallowed = new Set();
let touchHeld = 0;
const heldMask = () => {
  let mask = touchHeld;
  for (const action of held) if (!swallowed.has(action) && keyBits[action]) mask |= keyBits[action];
  return mask;
};
// The keys held when the game goes on are not moves in it until let go.
const swallowHeld = () => {
  for (const action of held) swallowed.add(action);
};

// --- Keys pressed ------------------------------------------------------
function onKey(event, down) {
  audio.start();
  if (watch && formOpen?.kind === 'watch') {
    if (down && (event.code === 'Escape' || keyActions[event.code] === 'newGame')) {
      event.preventDefault();
      stopWatching();
    }
    return;
  }
  if (formOpen) return;
  const action = keyActions[event.code];
  if (!action) {
    if (down && paused) setPaused(false);
    return;
  }
  event.preventDefault();
  if (!down) {
    held.delete(action);
    swallowed.delete(action);
    return;
  }
  if (event.repeat) return;
  if (action === 'pause') return setPaused(!paused);
  if (action === 'fullScreen') return toggleFullScreen();
  // Any other key goes on after a pause.
  if (paused) {
    held.add(action);
    setPaused(false);
    return;
  }
  held.add(action);
}

function bindTouch() {
  for (const button of document.querySelectorAll('#touch button')) {
    const bit = keyBits[button.dataset.action];
    const press = (event) => {
      event.preventDefault();
      audio.start();
      body.classList.add('touching');
      if (paused) setPaused(false);
      touchHeld |= bit;
      button.classList.add('held');
    };
    const release = (event) => {
      event.preventDefault();
      touchHeld &= ~bit;
      button.classList.remove('held');
    };
    button.addEventListener('touchstart', press, { passive: false });
    button.addEventListener('touchend', release, { passive: false });
    button.addEventListener('touchcancel', release, { passive: false });
    button.addEventListener('mousedown', press);
    button.addEventListener('mouseup', release);
    button.addEventListener('mouseleave', release);
  }
}

function bindKeys() {
  window.addEventListener('keydown', (event) => onKey(event, true));
  window.addEventListener('keyup', (event) => onKey(event, false));
  window.addEventListener('blur', () => {
    held.clear();
    swallowed.clear();
  });
}

// --- The keys dialog ---------------------------------------------------
// A row per action with its two places; a clicked place
// takes the next key, a refused one leaves it and says why.
function showKeys() {
  const dialog = document.getElementById('keysDialog');
  const table = dialog.querySelector('table');
  const status = dialog.querySelector('.status');
  const chosen = new KeyMap(undefined);
  chosen.keys = JSON.parse(JSON.stringify(keyMap.keys));
  let listening = null;
  // The place last clicked: the table is drawn anew, and the focus (where
  // the next key goes) would otherwise fall out of the dialog with it.
  let lastPlace = null;
  const draw = () => {
    table.replaceChildren();
    for (const action of ACTIONS) {
      const row = table.insertRow();
      row.insertCell().textContent = ACTION_TEXTS[action];
      for (let place = 0; place < KEYS_PER_ACTION; ++place) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.action = action;
        button.dataset.place = String(place);
        const waiting = listening && listening.action === action && listening.place === place;
        const code = chosen.keys[action][place];
        button.textContent = waiting ? '…' : code === undefined ? '–' : bothKeyNames(code);
        button.addEventListener('click', () => {
          listening = { action, place };
          lastPlace = { action, place };
          status.textContent = 'Tryck en tangent…/Press a key…';
          draw();
        });
        row.insertCell().append(button);
        if (lastPlace && lastPlace.action === action && lastPlace.place === place) button.focus();
      }
    }
  };
  const listen = (event) => {
    if (!listening) return;
    event.preventDefault();
    event.stopPropagation();
    const code = event.code === 'Backspace' ? null : event.code;
    const why = chosen.refusal(listening.action, listening.place, code);
    if (why === null) chosen.assign(listening.action, listening.place, code);
    status.textContent = why ?? '';
    listening = null;
    draw();
  };
  dialog.addEventListener('keydown', listen, true);
  // Escape while a place listens is a key like any other (and refused).
  const keepOpen = (event) => {
    if (listening) event.preventDefault();
  };
  dialog.addEventListener('cancel', keepOpen);
  dialog.querySelector('.reset').onclick = () => {
    chosen.reset();
    listening = null;
    status.textContent = '';
    draw();
  };
  dialog.querySelector('.ok').onclick = () => {
    keyMap.keys = chosen.keys;
    keyMap.save();
    applyKeyMap();
    showRulesKeys();
    dialog.close();
  };
  dialog.querySelector('.cancel').onclick = () => dialog.close();
  status.textContent = 'Klicka på en plats och tryck tangenten/Click a place and press the key';
  draw();
  openDialog('keysDialog', () => {
    dialog.removeEventListener('keydown', listen, true);
    dialog.removeEventListener('cancel', keepOpen);
  });
}
