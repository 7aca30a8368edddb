// SPDX-License-Identifier: GPL-3.0-or-later
// The page's key choice: refusals, what localStorage keeps, and the game
// keys the page's key events become.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { KeyMap, STORAGE_KEYS, attachKeys, defaultKeys } from '../keys-and-colours.js';

class Storage {
  constructor(items = {}) { this.items = { ...items }; }
  getItem(name) { return name in this.items ? this.items[name] : null; }
  setItem(name, value) { this.items[name] = String(value); }
}

class Target {
  constructor() { this.listeners = {}; }
  addEventListener(type, f) { this.listeners[type] = f; }
  removeEventListener(type) { delete this.listeners[type]; }
  send(type, code, repeat = false) { this.listeners[type]?.({ code, repeat, preventDefault() {} }); }
}

test('refuses taken keys and the program\'s own', () => {
  const keys = new KeyMap(new Storage());
  const cases = [
    ['fire', 1, 'KeyX', null],
    ['left', 0, 'ArrowLeft', null],
    ['fire', 0, 'ArrowLeft', 'is already used for Vänster/Left'],
    ['start', 0, 'NumpadEnter', 'is already used for Starta/Start'],
    ['fire', 0, 'F1', 'is used by the program'],
    ['fire', 0, 'F10', 'is used by the program'],
    ['fire', 0, 'Escape', 'is used by the program'],
    ['fire', 0, 'KeyP', 'is used by the program'],
    ['fire', 0, null, 'needs a key'],
    ['fire', 2, 'KeyX', 'No such place'],
  ];
  for (const [action, place, code, why] of cases) {
    const said = keys.refusal(action, place, code);
    if (why === null)
      assert.equal(said, null, `${code}: ${said}`);
    else
      assert.ok(said?.includes(why), `${code}: ${said}`);
  }
  assert.equal(keys.assign('fire', 0, 'ArrowLeft'), false);
  assert.deepEqual(keys.keys, defaultKeys());
});

test('localStorage keeps the choice; unusable settings fall back per action', () => {
  const storage = new Storage();
  const keys = new KeyMap(storage);
  assert.ok(keys.assign('fire', 0, 'ControlLeft'));
  assert.ok(keys.assign('fire', 1, 'KeyX'));
  assert.ok(keys.assign('start', 1, null));
  keys.save();
  assert.deepEqual(new KeyMap(storage).keys, keys.keys);

  // The arrows swapped: each alone clashes with the usual keys.
  storage.setItem(STORAGE_KEYS, JSON.stringify({ left: ['ArrowRight'], right: ['ArrowLeft'] }));
  const swapped = new KeyMap(storage);
  assert.equal(swapped.actionOf('ArrowRight'), 'left');
  assert.equal(swapped.actionOf('Space'), 'fire');

  for (const bad of ['not json', '[]', '{"fire": ["F11"]}', '{"fire": []}', '{"fire": ["A","B","C"]}', '{"fire": [3]}'])
  {
    storage.setItem(STORAGE_KEYS, bad);
    assert.deepEqual(new KeyMap(storage).keys, defaultKeys(), bad);
  }
  // Up took the space bar, fire's own is unusable: every usual key again.
  storage.setItem(STORAGE_KEYS, JSON.stringify({ up: ['Space'], fire: ['F11'] }));
  assert.deepEqual(new KeyMap(storage).keys, defaultKeys());
  // Without any storage at all the page still plays with the usual keys.
  assert.deepEqual(new KeyMap(undefined).keys, defaultKeys());
});

test('the page\'s key events become the game\'s own keys', () => {
  const keys = new KeyMap(new Storage());
  keys.assign('fire', 0, 'KeyX');
  keys.assign('fire', 1, 'ControlLeft');
  const target = new Target();
  const seen = [];
  const stop = attachKeys(target, keys, (k) => seen.push(`+${k}`), (k) => seen.push(`-${k}`));
  target.send('keydown', 'Space'); // no longer fire
  target.send('keydown', 'KeyX');
  target.send('keydown', 'KeyX', true); // auto-repeat
  target.send('keydown', 'ControlLeft');
  target.send('keyup', 'KeyX'); // fire is still held by Ctrl
  target.send('keyup', 'ControlLeft');
  target.send('keydown', 'NumpadEnter');
  target.listeners.blur();
  assert.deepEqual(seen, ['+Space', '-Space', '+Return', '-Return']);
  stop();
  assert.deepEqual(target.listeners, {});
});
