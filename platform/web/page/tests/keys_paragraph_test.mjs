// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' paragraph of the player's keys: the usual keys and rebound
// ones in both languages, the names a player reads, and a stored name that
// is not a key's.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ACTIONS, ACTION_TEXTS, KeyMap, STORAGE_KEYS, defaultKeys } from '../../access/keys-and-colours.js';
import { keysParagraph, readableKeyName } from '../keys-paragraph.js';

const paragraph = (keys, swedish, layout = null) => keysParagraph(keys, ACTIONS, ACTION_TEXTS, swedish, layout);

test('the usual keys read as the rules name them', () => {
  assert.equal(paragraph(defaultKeys(), true),
    'Dina tangenter (knappen Tangenter/Keys): Vänster: Pil vänster; Höger: Pil höger; Upp: Pil upp; ' +
    'Ner: Pil ner; Slå och knuffa: Mellanslag; Starta: Enter eller Num Enter.');
  assert.equal(paragraph(defaultKeys(), false),
    'Your keys (the Tangenter/Keys button): Left: Left arrow; Right: Right arrow; Up: Up arrow; ' +
    'Down: Down arrow; Fire: Space; Start: Enter or Num Enter.');
});

test('rebound keys are named in place of the usual ones', () => {
  const keys = new KeyMap(undefined);
  assert.ok(keys.assign('left', 0, 'KeyA'));
  assert.ok(keys.assign('left', 1, 'ArrowLeft'));
  assert.ok(keys.assign('fire', 0, 'ControlLeft'));
  assert.ok(keys.assign('start', 1, null));
  assert.ok(keys.assign('up', 0, 'Digit8'));
  const swedish = paragraph(keys.keys, true);
  assert.match(swedish, /Vänster: A eller Pil vänster; /);
  assert.match(swedish, /Upp: 8; /);
  assert.match(swedish, /Slå och knuffa: Vänster Ctrl; Starta: Enter\.$/);
  assert.doesNotMatch(swedish, /Mellanslag|Num Enter/);
  const english = paragraph(keys.keys, false);
  assert.match(english, /Left: A or Left arrow; /);
  assert.match(english, /Fire: Left Ctrl; Start: Enter\.$/);
  assert.doesNotMatch(english, /Space/);
});

test('keys are named as a player reads them', () => {
  const cases = [
    ['KeyQ', 'Q', 'Q'],
    ['Digit0', '0', '0'],
    ['F5', 'F5', 'F5'],
    ['Space', 'Mellanslag', 'Space'],
    ['ShiftRight', 'Höger skift', 'Right Shift'],
    ['Numpad4', 'Num 4', 'Num 4'],
    ['NumpadDecimal', 'Num ,', 'Num .'],
    ['NumpadAdd', 'Num +', 'Num +'],
    ['PageDown', 'Page Down', 'Page Down'],
    ['Semicolon', ';', ';'],
    // A key the page has no name for keeps the browser's.
    ['Lang1', 'Lang1', 'Lang1'],
  ];
  for (const [code, sv, en] of cases) {
    assert.equal(readableKeyName(code, true), sv, code);
    assert.equal(readableKeyName(code, false), en, code);
  }
});

test('the keyboard\'s own layout names its writing keys, in upper case', () => {
  // A Swedish keyboard: the key right of L shows Ö, and a French one's
  // first letter key is A.
  const layout = new Map([['Semicolon', 'ö'], ['KeyQ', 'a'], ['Quote', 'ä'], ['Space', ' ']]);
  assert.equal(readableKeyName('Semicolon', true, layout), 'Ö');
  assert.equal(readableKeyName('KeyQ', false, layout), 'A');
  // The layout does not name the keys that write nothing.
  assert.equal(readableKeyName('Space', true, layout), 'Mellanslag');
  assert.equal(readableKeyName('ArrowUp', false, layout), 'Up arrow');
  const keys = defaultKeys();
  keys.fire = ['Semicolon', 'Quote'];
  assert.match(paragraph(keys, true, layout), /Slå och knuffa: Ö eller Ä; /);
});

test('a stored name that is no key stays the text it was', () => {
  const stored = { left: ['<img src=x onerror=alert(1)>'], right: ['ArrowRight'], up: ['ArrowUp'],
    down: ['ArrowDown'], fire: ['Space'], start: ['Enter'] };
  const keys = new KeyMap({ getItem: (name) => (name === STORAGE_KEYS ? JSON.stringify(stored) : null) });
  // The page shows the paragraph as text: the name is there as it stands,
  // for the dialog to show, not to read as markup.
  assert.match(paragraph(keys.keys, false), /^Your keys \(the Tangenter\/Keys button\): Left: <img src=x onerror=alert\(1\)>; /);
});
