// SPDX-License-Identifier: GPL-3.0-or-later
// The browser game: the WebAssembly core on a canvas, its tick at 25 Hz from
// requestAnimationFrame, its sounds through WebAudio, the desktop's menu items
// as buttons, the registration with the portal that served the page, the
// local table of best games in localStorage beside the portal's, and the
// demo of the game.
//
// The build joins this after the core's glue code (vindelkast-core.mjs, which
// defines createVindelkast) and the page's other parts (keys-and-colours.js,
// keys-paragraph.js, portal-runs.js, portal-table.js) into the one module the
// page loads: a second module would cost the page a request more before its
// first picture.
/* global createVindelkast, sendRecording, uploads, showPortalTable, watch, watchFrame, showWatching, stopWatching,
   watchEnded */

const tickPeriod = 40;
// More than this many ticks behind (a second), the page drops the rest.
const mostTicksCaughtUp = 25;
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

// The colours as the page shows them: the one place a palette for colour
// vision changes them. Takes and gives [red, green, blue].
export let transformColour = (rgb) => rgb;
export function setColourTransform(transform) {
  transformColour = transform;
  paletteVersion = -1;
}

const body = document.body;
const canvas = document.getElementById('picture');
const context = canvas.getContext('2d', { alpha: false });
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

// --- The player's keys and colours ------------------------------------
// KeyMap and the colour functions come from keys-and-colours.js, joined
// before this file into the one module.
const keyMap = new KeyMap({ getItem: (name) => storedValue(name, null), setItem: keepValue });
// The game's actions take the player's keys; F1, P and F11 stay the page's.
function applyKeyMap() {
  for (const code of Object.keys(keyActions))
    if (ACTIONS.includes(keyActions[code])) delete keyActions[code];
  for (const action of ACTIONS) for (const code of keyMap.keys[action]) keyActions[code] = action;
}
applyKeyMap();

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

// The keys dialog: a row per action with its two places; a clicked place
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

let core;
let api;
let image;
let pixels32;
let paletteVersion = -1;
const lookup = new Uint32Array(256);

// --- Time --------------------------------------------------------------
// The game's clock reading: milliseconds, 32 bits, starting from the
// calendar so that every visit's first game is seeded differently.
let clockStart = Date.now() % 0x100000000;
const pageTime = (now) => (clockStart + Math.floor(now)) >>> 0;
let lastFrame = 0;
let lead = 20;

// --- Keys --------------------------------------------------------------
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

// --- State -------------------------------------------------------------
let paused = false;
let formOpen = null;
const forms = [];
let storedPlayTime = Number(storedValue('time', '0')) >>> 0;

// --- Picture -----------------------------------------------------------
function uploadPalette() {
  const rgba = core.HEAPU8.subarray(api.palette(), api.palette() + 1024);
  for (let i = 0; i < 256; ++i) {
    const [r, g, b] = transformColour([rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]]);
    // ImageData is RGBA in memory: little-endian 0xAABBGGRR.
    lookup[i] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
  }
}

function present() {
  uploadPalette();
  const source = core.HEAPU8.subarray(api.pixels(), api.pixels() + pixels32.length);
  for (let i = 0; i < source.length; ++i) pixels32[i] = lookup[source[i]];
  context.putImageData(image, 0, 0);
}

// The largest whole factor of device pixels that fits beside the controls.
function fitPicture() {
  const stage = document.getElementById('stage');
  const full = document.fullscreenElement === stage;
  const ratio = window.devicePixelRatio || 1;
  const touch = document.getElementById('touch');
  const watching = document.getElementById('watching').offsetHeight || 0;
  const reserved = full ? 0 : document.getElementById('menu').offsetHeight + watching + (touch.offsetHeight || 0) + 8;
  const width = (full ? screen.width : window.innerWidth) * ratio;
  const height = ((full ? screen.height : window.innerHeight) - reserved) * ratio;
  const factor = Math.max(1, Math.floor(Math.min(width / 320, height / 400)));
  canvas.style.width = `${(320 * factor) / ratio}px`;
  canvas.style.height = `${(400 * factor) / ratio}px`;
}

// --- Sound -------------------------------------------------------------
const audio = {
  context: null,
  gain: null,
  voices: new Map(),
  next: 1,
  muted: storedValue('mute', '0') === '1',
  volume: Number(storedValue('volume', '80')),
  // The browser lets a page sound only after the player did something.
  start() {
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.gain = this.context.createGain();
    this.gain.connect(this.context.destination);
    this.setLevel();
  },
  setLevel() {
    if (this.gain) this.gain.gain.value = this.muted ? 0 : this.volume / 100;
  },
  // The samples are decoded when the voice first plays, so that the load
  // of the page does not wait for every wave.
  // `samples` gives a view of the samples in the core's memory.
  create(channels, rate, bits, samples) {
    const id = this.next++;
    this.voices.set(id, { wave: { channels, rate, bits, samples, buffer: null }, ends: 0 });
    return id;
  },
  decode(wave) {
    if (wave.buffer) return wave.buffer;
    const { channels, rate, bits } = wave;
    const bytes = wave.samples();
    const frames = Math.floor(bytes.length / (channels * (bits / 8)));
    if (frames === 0) return null;
    const buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let f = 0; f < frames; ++f) {
        const at = f * channels + c;
        out[f] = bits === 8 ? (bytes[at] - 128) / 128 : view.getInt16(at * 2, true) / 32768;
      }
    }
    wave.buffer = buffer;
    return buffer;
  },
  duplicate(id) {
    const voice = this.voices.get(id);
    if (!voice) return 0;
    const copy = this.next++;
    this.voices.set(copy, { wave: voice.wave, ends: 0 });
    return copy;
  },
  play(id) {
    const voice = this.voices.get(id);
    if (!voice || !this.context || this.context.state !== 'running') return;
    const buffer = this.decode(voice.wave);
    if (!buffer) return;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.gain);
    source.start();
    voice.ends = this.context.currentTime + buffer.duration;
  },
  playing(id) {
    const voice = this.voices.get(id);
    return voice && this.context && this.context.currentTime < voice.ends ? 1 : 0;
  },
  release(id) {
    this.voices.delete(id);
  },
};

// --- The tick ----------------------------------------------------------
function frame(now) {
  requestAnimationFrame(frame);
  const interval = now - lastFrame;
  lastFrame = now;
  // A tick runs within about a frame before it falls due, so it waits and
  // is drawn; one that comes later than its due time runs undrawn.
  if (interval > 0 && interval < 100) lead = Math.min(tickPeriod, Math.max(17, interval * 1.25));
  if (watch && formOpen?.kind === 'watch') return watchFrame(now);
  if (paused || formOpen || !api) return;
  const t = pageTime(now);
  let drawn = false;
  for (let n = 0; ((t + lead - api.nextDue()) | 0) >= 0; ++n) {
    if (n === mostTicksCaughtUp) {
      api.resync(t);
      break;
    }
    if (api.tick(t, heldMask())) drawn = true;
    playSounds();
    if (afterTick()) break;
  }
  if (drawn) present();
}

function playSounds() {
  // The core played them through its voices; the count is only emptied.
  api.takeSounds();
}

// What the desktop loop does after a tick; true when a form opened.
function afterTick() {
  const place = api.tableOffer();
  if (place >= 0) forms.push({ kind: 'name', place, score: api.tableOfferedScore() });
  if (api.checkBestScore()) forms.push({ kind: 'prompt' });
  return openNextForm();
}

// --- Forms -------------------------------------------------------------
const registrationTexts = {};
[
  'promptCaption', 'promptQuestion', 'yes', 'no', 'userNameGroup', 'passwordGroup', 'ok', 'cancel', 'newUser',
  'sending', 'tryAgain', 'registered', 'registeredCaption', 'userNameTooLong', 'passwordTooLong',
].forEach((name, i) => {
  Object.defineProperty(registrationTexts, name, { get: () => api.registrationText(i) });
});

function openNextForm() {
  if (formOpen || forms.length === 0) return formOpen !== null;
  const form = forms.shift();
  formOpen = form;
  if (form.kind === 'prompt') showPrompt();
  else if (form.kind === 'login') showLogin();
  else if (form.kind === 'name') showNameForm(form);
  else if (form.kind === 'text') showText(form.selector);
  else if (form.kind === 'table') showTable(form.highlight);
  else if (form.kind === 'message') showMessage(form.caption, form.message);
  else if (form.kind === 'keys') showKeys();
  else if (form.kind === 'watch') showWatching();
  return true;
}

// A form has closed: the ticks it held up are dropped, the World stands
// still a moment, and the next form asked for opens.
function formClosed() {
  formOpen = null;
  swallowHeld();
  api.formClosed(pageTime(performance.now()));
  openNextForm();
}

function openDialog(id, onClose) {
  const dialog = document.getElementById(id);
  const close = () => {
    dialog.removeEventListener('close', close);
    onClose?.();
    formClosed();
  };
  dialog.addEventListener('close', close);
  dialog.showModal();
  return dialog;
}

// The rules, Swedish and English, end with the keys the player chose: the
// texts themselves speak of the arrow keys and the space bar.
const rulesInSwedish = new Map([[0, true], [4, false]]);
let shownText = null;

function textBody(selector) {
  const text = api.textBody(selector);
  if (!rulesInSwedish.has(selector)) return text;
  const swedish = rulesInSwedish.get(selector);
  return `${text}\n\n${keysParagraph(keyMap.keys, ACTIONS, ACTION_TEXTS, swedish, keyboardLayout)}`;
}

// The rules open now say the keys as they are now.
function showRulesKeys() {
  if (shownText !== null) document.querySelector('#textDialog .body').textContent = textBody(shownText);
}

function showText(selector) {
  const dialog = document.getElementById('textDialog');
  dialog.querySelector('.caption').textContent = api.textCaption(selector);
  shownText = selector;
  dialog.querySelector('.body').textContent = textBody(selector);
  dialog.querySelector('.ok').onclick = () => dialog.close();
  openDialog('textDialog', () => {
    shownText = null;
  });
}

function showMessage(caption, message) {
  const dialog = document.getElementById('messageDialog');
  dialog.querySelector('.caption').textContent = caption;
  dialog.querySelector('.message').textContent = message;
  dialog.querySelector('.ok').onclick = () => dialog.close();
  openDialog('messageDialog');
}

function showPrompt() {
  const dialog = document.getElementById('promptDialog');
  dialog.querySelector('.caption').textContent = registrationTexts.promptCaption;
  dialog.querySelector('.question').textContent = registrationTexts.promptQuestion.replaceAll('\r\n', '\n');
  let yes = false;
  const yesButton = dialog.querySelector('.yes');
  yesButton.textContent = registrationTexts.yes;
  yesButton.onclick = () => {
    yes = true;
    dialog.close();
  };
  const noButton = dialog.querySelector('.no');
  noButton.textContent = registrationTexts.no;
  noButton.onclick = () => dialog.close();
  openDialog('promptDialog', () => {
    if (yes && api.loginMayOpen()) forms.unshift({ kind: 'login' });
  });
}

function lifetimePlayTime() {
  return (storedPlayTime + api.runPlayTime()) >>> 0;
}

function showLogin() {
  const dialog = document.getElementById('loginDialog');
  const form = document.getElementById('loginForm');
  const user = document.getElementById('userName');
  const password = document.getElementById('password');
  const ok = dialog.querySelector('.ok');
  const cancel = dialog.querySelector('.cancel');
  const newUser = dialog.querySelector('.newUser');
  const notice = dialog.querySelector('.notice');
  dialog.querySelector('.caption').textContent = api.loginCaption();
  dialog.querySelector('.userNameGroup').textContent = registrationTexts.userNameGroup;
  dialog.querySelector('.passwordGroup').textContent = registrationTexts.passwordGroup;
  ok.textContent = registrationTexts.ok;
  cancel.textContent = registrationTexts.cancel;
  newUser.textContent = registrationTexts.newUser;
  user.value = api.loginUser();
  password.value = '';
  let sending = false;
  const showNotice = (line) => {
    notice.textContent = line;
    notice.hidden = line === '';
  };
  showNotice('');
  const setSending = (on) => {
    sending = on;
    if (on) {
      ok.textContent = registrationTexts.sending;
      showNotice('');
    }
    for (const control of [user, password, ok, cancel, newUser]) control.disabled = on;
  };
  cancel.onclick = () => {
    if (!sending) dialog.close();
  };
  dialog.oncancel = (event) => {
    if (sending) event.preventDefault();
  };
  newUser.onclick = () => window.open('/', '_blank', 'noopener');
  form.onsubmit = async (event) => {
    event.preventDefault();
    if (sending) return;
    const start = api.prepareSend(user.value, password.value, lifetimePlayTime());
    if (start === 1) return;
    if (start === 2) return showNotice(registrationTexts.userNameTooLong);
    if (start === 3) return showNotice(registrationTexts.passwordTooLong);
    setSending(true);
    const [failure, text] = await postForm(api.formBody());
    api.finishSend(failure, text);
    if (api.takeUpload()) sendRecording(api.uploadQuery(), api.uploadRecording(), user.value, password.value);
    for (let i = 0; i < api.reactionPageCount(); ++i) window.open(api.reactionPage(i), '_blank', 'noopener');
    setSending(false);
    if (api.reactionRegistered()) {
      api.scoreRegistered();
      keepValue('lastLogin', user.value);
      forms.unshift({ kind: 'message', caption: registrationTexts.registeredCaption, message: registrationTexts.registered });
    }
    if (api.reactionClose()) {
      dialog.close();
      return;
    }
    ok.textContent = api.reactionButton();
    showNotice(api.reactionNotice());
  };
  openDialog('loginDialog');
  (api.loginFocus() === 0 ? user : api.loginFocus() === 1 ? password : ok).focus();
}

// The exchange's own codes (the desktop's) for a post that brought no answer.
const resultNoConnection = -1001;
const resultTimedOut = -1002;
const postTimeout = 15000;

async function postForm(body) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), postTimeout);
  try {
    const response = await fetch('/r0003.asp', {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body,
      signal: abort.signal,
      credentials: 'omit',
    });
    return [0, await response.text()];
  } catch (error) {
    if (abort.signal.aborted) return [resultTimedOut, 'Ingen svar/No answer'];
    return [resultNoConnection, String(error.message || error)];
  } finally {
    clearTimeout(timer);
  }
}

function today() {
  return new Date().toISOString().replace(/\.\d+Z$/, 'Z');
}

function showNameForm(offer) {
  const dialog = document.getElementById('nameDialog');
  const form = document.getElementById('nameForm');
  const name = document.getElementById('tableName');
  dialog.querySelector('.question').textContent =
    `${offer.score} poäng: plats ${offer.place + 1} på topplistan. Ditt namn?\n` +
    `${offer.score} points: place ${offer.place + 1} among the best games. Your name?`;
  name.value = storedValue('lastScoreName', '');
  let typed = null;
  form.onsubmit = (event) => {
    event.preventDefault();
    typed = name.value;
    dialog.close();
  };
  dialog.querySelector('.cancel').onclick = () => dialog.close();
  openDialog('nameDialog', () => {
    const entered = api.tableEnter(typed ?? '', today());
    if (typed && typed.trim()) keepValue('lastScoreName', typed.trim());
    keepValue('bestGames', api.tableText());
    forms.unshift({ kind: 'table', highlight: entered });
  });
  name.focus();
}

function showTable(highlight, tab = 'local') {
  const dialog = document.getElementById('tableDialog');
  const rows = dialog.querySelector('#bestGames tbody');
  rows.replaceChildren();
  const count = api.tableSize();
  for (let i = 0; i < count; ++i) {
    const [score, level, character, , date, name] = api.tableRow(i).split('\t');
    const row = rows.insertRow();
    if (i === highlight) row.className = 'highlight';
    for (const cell of [i + 1, name, score, level, character === '0' ? 'Stark/Strong' : 'Snabb/Quick', date.slice(0, 10)])
      row.insertCell().textContent = cell;
  }
  dialog.querySelector('.empty').hidden = count > 0;
  dialog.querySelector('.ok').onclick = () => dialog.close();
  const tabs = { local: document.getElementById('localTab'), portal: document.getElementById('portalTab') };
  const choose = (name, focus) => {
    for (const [key, button] of Object.entries(tabs)) {
      const on = key === name;
      button.setAttribute('aria-selected', String(on));
      button.tabIndex = on ? 0 : -1;
      document.getElementById(button.getAttribute('aria-controls')).hidden = !on;
    }
    if (focus) tabs[name].focus();
    if (name === 'portal') showPortalTable();
  };
  tabs.local.onclick = () => choose('local', true);
  tabs.portal.onclick = () => choose('portal', true);
  // The arrows go from tab to tab, as in any tab list.
  dialog.querySelector('[role=tablist]').onkeydown = (event) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    choose(tabs.local.getAttribute('aria-selected') === 'true' ? 'portal' : 'local', true);
  };
  document.getElementById('verifiedOnly').onchange = () => showPortalTable();
  openDialog('tableDialog');
  choose(tab, tab !== 'local');
}

// --- Commands ----------------------------------------------------------
function setPaused(on) {
  if (!api || on === paused) return;
  paused = on;
  api.setPaused(on ? 1 : 0, pageTime(performance.now()));
  if (!on) swallowHeld();
  present();
}

function toggleFullScreen() {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen?.().catch(() => {});
}

function saveDemo() {
  const text = api.demo();
  if (!text) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = `vindelkast-${today().replace(/[-:]/g, '').replace('T', '-').replace('Z', '')}.keys`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function command(name, button) {
  if (!api) return;
  stopWatching();
  if (name === 'newGame') {
    setPaused(false);
    api.newGame();
  } else if (name === 'text') {
    forms.push({ kind: 'text', selector: Number(button.dataset.selector) });
  } else if (name === 'register') {
    if (api.registerAccepted()) forms.push({ kind: 'login' });
  } else if (name === 'table') {
    forms.push({ kind: 'table', highlight: -1 });
  } else if (name === 'keys') {
    forms.push({ kind: 'keys' });
  } else if (name === 'pause') {
    setPaused(!paused);
  } else if (name === 'fullScreen') {
    toggleFullScreen();
  } else if (name === 'demo') {
    saveDemo();
  }
  openNextForm();
}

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

function bindControls() {
  for (const button of document.querySelectorAll('#menu button')) {
    button.addEventListener('click', () => {
      audio.start();
      command(button.dataset.command, button);
      button.blur();
    });
  }
  const mute = document.getElementById('mute');
  const volume = document.getElementById('volume');
  mute.checked = audio.muted;
  volume.value = String(audio.volume);
  mute.addEventListener('change', () => {
    audio.muted = mute.checked;
    keepValue('mute', mute.checked ? 1 : 0);
    audio.setLevel();
  });
  volume.addEventListener('input', () => {
    audio.volume = Number(volume.value);
    keepValue('volume', volume.value);
    audio.setLevel();
  });
  window.addEventListener('keydown', (event) => onKey(event, true));
  window.addEventListener('keyup', (event) => onKey(event, false));
  window.addEventListener('blur', () => {
    held.clear();
    swallowed.clear();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) setPaused(true);
  });
  window.addEventListener('pagehide', () => keepValue('time', lifetimePlayTime()));
  window.addEventListener('resize', fitPicture);
  document.addEventListener('fullscreenchange', fitPicture);
  canvas.addEventListener('dblclick', toggleFullScreen);
  canvas.addEventListener('pointerdown', () => audio.start());
  bindTouch();
}

function wrap() {
  const c = (name, ret, args) => core.cwrap(name, ret, args);
  return {
    start: c('vk_start', 'number', ['number', 'number']),
    startReplay: c('vk_start_replay', 'number', ['string']),
    replayStep: c('vk_replay_step', 'string', []),
    tick: c('vk_tick', 'number', ['number', 'number']),
    nextDue: () => core._vk_next_due() >>> 0,
    ticksRun: c('vk_ticks_run', 'number', []),
    setPaused: c('vk_set_paused', null, ['number', 'number']),
    formClosed: c('vk_form_closed', null, ['number']),
    resync: c('vk_resync', null, ['number']),
    newGame: c('vk_new_game', null, []),
    pixels: c('vk_pixels', 'number', []),
    palette: c('vk_palette', 'number', []),
    takeSounds: c('vk_take_sounds', 'number', []),
    demo: c('vk_demo', 'string', []),
    state: c('vk_state', 'string', []),
    registrationStart: c('vk_registration_start', null, ['string']),
    checkBestScore: c('vk_check_best_score', 'number', []),
    registerAccepted: c('vk_register_accepted', 'number', []),
    loginMayOpen: c('vk_login_may_open', 'number', []),
    loginCaption: c('vk_login_caption', 'string', []),
    loginUser: c('vk_login_user', 'string', []),
    loginFocus: c('vk_login_focus', 'number', []),
    runPlayTime: () => core._vk_run_play_time() >>> 0,
    prepareSend: c('vk_prepare_send', 'number', ['string', 'string', 'number']),
    formBody: c('vk_form_body', 'string', []),
    finishSend: c('vk_finish_send', null, ['number', 'string']),
    reactionRegistered: c('vk_reaction_registered', 'number', []),
    reactionClose: c('vk_reaction_close', 'number', []),
    reactionButton: c('vk_reaction_button', 'string', []),
    reactionNotice: c('vk_reaction_notice', 'string', []),
    reactionPageCount: c('vk_reaction_page_count', 'number', []),
    reactionPage: c('vk_reaction_page', 'string', ['number']),
    scoreRegistered: c('vk_score_registered', null, []),
    takeUpload: c('vk_take_upload', 'number', []),
    uploadQuery: c('vk_upload_query', 'string', []),
    uploadRecording: c('vk_upload_recording', 'string', []),
    watchStart: c('vk_watch_start', 'number', ['string', 'number']),
    watchStep: c('vk_watch_step', 'number', []),
    watchStop: c('vk_watch_stop', null, []),
    tableLoad: c('vk_table_load', null, ['string']),
    tableText: c('vk_table_text', 'string', []),
    tableOffer: c('vk_table_offer', 'number', []),
    tableOfferedScore: c('vk_table_offered_score', 'number', []),
    tableEnter: c('vk_table_enter', 'number', ['string', 'string']),
    tableSize: c('vk_table_size', 'number', []),
    tableRow: c('vk_table_row', 'string', ['number']),
    registrationText: c('vk_registration_text', 'string', ['number']),
    textCaption: c('vk_text_caption', 'string', ['number']),
    textBody: c('vk_text_body', 'string', ['number']),
  };
}

// For the page's own tests (?test): the tick count and state, a key script
// replayed on the canvas as the headless runner does, and one played through
// the page's own loop (its forms included) on a clock that is never late.
const scriptLetters = { R: 1, D: 2, L: 4, U: 8, F: 16, S: 32, N: 64 };
function parseScript(text) {
  const seed = Number((/^# seed: *(\d+)/m.exec(text) || [0, 0])[1]);
  const lines = [];
  for (const line of text.split('\n')) {
    const match = /^\s*(\d+)\s+(\S+)/.exec(line);
    if (!match || line.trim().startsWith('#')) continue;
    let mask = 0;
    for (const letter of match[2]) mask |= scriptLetters[letter] || 0;
    lines.push([Number(match[1]), mask]);
  }
  return { seed, lines };
}

function testHook() {
  window.vindelkastTest = {
    ticks: () => api.ticksRun(),
    state: () => JSON.parse(api.state()),
    paused: () => paused,
    formOpen: () => (formOpen ? formOpen.kind : ''),
    replay(script, ticks) {
      paused = true;
      if (!api.startReplay(script)) return false;
      for (let t = 0; t < ticks; ++t) api.replayStep();
      present();
      return true;
    },
    // `lateBy` ms: every `lateEvery`th tick the page comes that much after
    // the tick's due time, as a busy or throttled page does, so that it and
    // those that fell due meanwhile run late, undrawn.
    playScript(text, ticks, lateEvery = 0, lateBy = 0) {
      const { seed, lines } = parseScript(text);
      api.start(seed, 1);
      const last = ticks ? ticks - 1 : lines.length ? lines[lines.length - 1][0] : 0;
      let keys = 0;
      for (let t = 0, next = 0; t <= last; ++t) {
        while (next < lines.length && lines[next][0] <= t) keys = lines[next++][1];
        // Page time 0 is never later than the clock: the tick waits.
        const late = lateEvery > 0 && t % lateEvery === lateEvery - 1;
        api.tick(late ? (api.nextDue() + lateBy) >>> 0 : 0, keys);
        api.takeSounds();
        if (afterTick()) break;
      }
      // The page's clock goes on from the played game's.
      clockStart = (api.nextDue() - Math.floor(performance.now())) >>> 0;
      present();
      return api.ticksRun();
    },
    pixels: () => Array.from(context.getImageData(0, 0, 320, 400).data),
    demo: () => api.demo(),
    uploads: () => uploads.slice(),
    watching: () => (watch ? { ticks: watch.ticks, over: watch.over } : null),
    // The watched game to its end at once, as the runner would run it.
    watchToEnd() {
      while (watch && !watch.over) {
        if (api.watchStep() === 0) watchEnded();
        else ++watch.ticks;
        api.takeSounds();
      }
      present();
      return watch ? watch.ticks : 0;
    },
    audio: () => ({ state: audio.context ? audio.context.state : 'none', voices: audio.voices.size }),
  };
}

// The module compiles while its glue code loads.
const compiled = WebAssembly.compileStreaming(fetch(new URL(body.dataset.wasm, import.meta.url), { credentials: 'same-origin' }));

async function main() {
  bindControls();
  fitPicture();
  core = await createVindelkast({
    vkAudio: audio,
    instantiateWasm(imports, receive) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => {
          document.getElementById('loading').textContent = `Spelet kunde inte starta/The game could not start: ${error}`;
        });
      return {};
    },
  });
  api = wrap();
  bindColours();
  api.start(pageTime(performance.now()), 1);
  image = context.createImageData(320, 400);
  pixels32 = new Uint32Array(image.data.buffer);
  present();
  // The first picture is on the canvas (the page's load benchmark reads it).
  performance.mark('vk-first-picture');
  api.tableLoad(storedValue('bestGames', ''));
  api.registrationStart(storedValue('lastLogin', ''));
  document.getElementById('loading').remove();
  fitPicture();
  // The first start shows the rules over the title, as the desktop does.
  if (storedValue('hasDisplayedInstructions', '0') !== '1') {
    keepValue('hasDisplayedInstructions', 1);
    forms.push({ kind: 'text', selector: 0 });
    openNextForm();
  }
  if (new URLSearchParams(location.search).has('test')) testHook();
  requestAnimationFrame((now) => {
    lastFrame = now;
    frame(now);
  });
}

main();
