// SPDX-License-Identifier: GPL-3.0-or-later
// Replays a key script in the browser game's WebAssembly core under node,
// untraced, and prints the best of RUNS wall times in milliseconds.
//
//   node web-replay.mjs MODULE.mjs SCRIPT TICKS RUNS
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

import { loadCore } from '../platform/web/tests/load-core.mjs';

const [modulePath, scriptPath, ticksText, runsText] = process.argv.slice(2);
const core = await loadCore(modulePath);
const start = core.cwrap('vk_start_replay', 'number', ['string']);
const script = readFileSync(scriptPath, 'latin1');
let best = Infinity;
for (let run = 0; run < Number(runsText); ++run) {
  start(script);
  const began = performance.now();
  core._vk_replay_run(Number(ticksText));
  best = Math.min(best, performance.now() - began);
}
console.log(best.toFixed(1));
