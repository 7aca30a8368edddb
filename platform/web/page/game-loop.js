// SPDX-License-Identifier: GPL-3.0-or-later
// The game's loop: its tick at 25 Hz from requestAnimationFrame on the
// page's clock, what the desktop's loop does after a tick, the pause, and
// the picture, the core's pixels through its palette onto the canvas at
// the largest whole factor that fits.
//
// One part of the page's module (platform/web/page-parts.cmake orders them);
// as the page loads it only reads the clock and finds the canvas.
/* global core, api, transformColour, heldMask, swallowHeld, formOpen, forms, openNextForm, watch, watchFrame */

const tickPeriod = 40;
// More than this many ticks behind (a second), the page drops the rest.
const mostTicksCaughtUp = 25;

// --- The clock ---------------------------------------------------------
// The game's clock reading: milliseconds, 32 bits, starting from the
// calendar so that every visit's first game is seeded differently.
let clockStart = Date.now() % 0x100000000;
const pageTime = (now) => (clockStart + Math.floor(now)) >>> 0;
let lastFrame = 0;
let lead = 20;

// --- The pause ---------------------------------------------------------
let paused = false;

function setPaused(on) {
  if (!api || on === paused) return;
  paused = on;
  api.setPaused(on ? 1 : 0, pageTime(performance.now()));
  if (!on) swallowHeld();
  present();
}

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

// --- The picture -------------------------------------------------------
const canvas = document.getElementById('picture');
const context = canvas.getContext('2d', { alpha: false });

let image;
let pixels32;
let paletteVersion = -1;
const lookup = new Uint32Array(256);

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
