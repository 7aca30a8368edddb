// SPDX-License-Identifier: GPL-3.0-or-later
// One part of the page's module (platform/web/page-parts.cmake orders them);
// the page starts it only when its address asks for ?test.
/* global api, paused: writable, formOpen, present, afterTick, clockStart: writable, context, uploads, watch,
   watchEnded, audio */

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
