// SPDX-License-Identifier: GPL-3.0-or-later
// The last paragraph of the page's rules: the keys the player chose for each
// of the game's actions, named as the keyboard reads them, in the rules'
// language. The rules themselves speak of the arrow keys and the space bar;
// a player who chose others reads here which.
//
// Joined into the page's module after keys-and-colours.js and before
// vindelkast.js; node's tests import it alone.

// Keys by KeyboardEvent.code, as [Swedish, English]. Letters, digits and
// the function keys are named from their code below.
const KEY_NAMES = {
  ArrowLeft: ['Pil vänster', 'Left arrow'],
  ArrowRight: ['Pil höger', 'Right arrow'],
  ArrowUp: ['Pil upp', 'Up arrow'],
  ArrowDown: ['Pil ner', 'Down arrow'],
  Space: ['Mellanslag', 'Space'],
  Enter: ['Enter', 'Enter'],
  ShiftLeft: ['Vänster skift', 'Left Shift'],
  ShiftRight: ['Höger skift', 'Right Shift'],
  ControlLeft: ['Vänster Ctrl', 'Left Ctrl'],
  ControlRight: ['Höger Ctrl', 'Right Ctrl'],
  CapsLock: ['Caps Lock', 'Caps Lock'],
  Insert: ['Insert', 'Insert'],
  Delete: ['Delete', 'Delete'],
  Home: ['Home', 'Home'],
  End: ['End', 'End'],
  PageUp: ['Page Up', 'Page Up'],
  PageDown: ['Page Down', 'Page Down'],
  NumLock: ['Num Lock', 'Num Lock'],
  ScrollLock: ['Scroll Lock', 'Scroll Lock'],
  Pause: ['Pause', 'Pause'],
  PrintScreen: ['Print Screen', 'Print Screen'],
  // What a US keyboard prints; the keyboard's own layout, where the browser
  // tells it, names these keys first.
  Minus: ['-', '-'],
  Equal: ['=', '='],
  BracketLeft: ['[', '['],
  BracketRight: [']', ']'],
  Backslash: ['\\', '\\'],
  IntlBackslash: ['<', '<'],
  Semicolon: [';', ';'],
  Quote: ["'", "'"],
  Backquote: ['`', '`'],
  Comma: [',', ','],
  Period: ['.', '.'],
  Slash: ['/', '/'],
};

// The numeric keypad's keys after "Num ", as its keys print them.
const KEYPAD_NAMES = {
  Enter: ['Enter', 'Enter'],
  Add: ['+', '+'],
  Subtract: ['-', '-'],
  Multiply: ['*', '*'],
  Divide: ['/', '/'],
  Decimal: [',', '.'],
  Equal: ['=', '='],
};

const PARAGRAPH_TEXTS = [
  { opening: 'Dina tangenter (knappen Tangenter/Keys): ', joiner: ' eller ' },
  { opening: 'Your keys (the Tangenter/Keys button): ', joiner: ' or ' },
];

// One key's name for the player. `layout` (a KeyboardLayoutMap, or null)
// gives the character the player's keyboard shows on a writing key.
export function readableKeyName(code, swedish, layout = null) {
  const language = swedish ? 0 : 1;
  const shown = layout?.get?.(code);
  if (typeof shown === 'string' && [...shown].length === 1 && shown.trim() !== '')
    return shown.toLocaleUpperCase(swedish ? 'sv' : 'en');
  if (Object.hasOwn(KEY_NAMES, code))
    return KEY_NAMES[code][language];
  let match = /^Key([A-Z])$/.exec(code) ?? /^Digit([0-9])$/.exec(code) ?? /^(F[0-9]{1,2})$/.exec(code);
  if (match)
    return match[1];
  match = /^Numpad(.+)$/.exec(code);
  if (match) {
    const key = match[1];
    return `Num ${Object.hasOwn(KEYPAD_NAMES, key) ? KEYPAD_NAMES[key][language] : key}`;
  }
  // A key the table does not know keeps the browser's own name for it.
  return String(code);
}

// "Dina tangenter (...): Vänster: Pil vänster eller A; ...": each action's
// half of its "Vänster/Left" text in the rules' language, and its keys.
export function keysParagraph(keys, actions, actionTexts, swedish, layout = null) {
  const { opening, joiner } = PARAGRAPH_TEXTS[swedish ? 0 : 1];
  const parts = actions.map((action) => {
    const [sv, en] = actionTexts[action].split('/');
    const names = (keys[action] ?? []).map((code) => readableKeyName(code, swedish, layout));
    return `${swedish ? sv : en}: ${names.join(joiner)}`;
  });
  return `${opening}${parts.join('; ')}.`;
}
