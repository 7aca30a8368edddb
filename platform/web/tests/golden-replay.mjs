// SPDX-License-Identifier: GPL-3.0-or-later
// Replays every golden demo in the WebAssembly core under node and compares
// the digest of its per-tick trace and its last state with the files the
// native runner is held to.
//
//   node golden-replay.mjs MODULE.mjs DEMO_FOLDER
//
// Exit status 0 all equal, 1 a demo differs, 2 bad use.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { loadCore } from './load-core.mjs';

const [modulePath, demos] = process.argv.slice(2);
if (!modulePath || !demos) {
  console.error('usage: node golden-replay.mjs MODULE.mjs DEMO_FOLDER');
  process.exit(2);
}
const core = await loadCore(modulePath);
const startReplay = core.cwrap('vk_start_replay', 'number', ['string']);
const step = core.cwrap('vk_replay_step', 'string', []);
const dump = core.cwrap('vk_replay_dump', 'string', []);
const lastTick = core.cwrap('vk_replay_last_tick', 'number', []);

let failed = 0;
const names = readdirSync(demos).filter((f) => f.endsWith('.keys')).sort();
if (names.length === 0) {
  console.error(`golden-replay: no demos (*.keys) in ${demos}`);
  process.exit(2);
}
for (const file of names) {
  const name = file.slice(0, -'.keys'.length);
  if (!startReplay(readFileSync(join(demos, file), 'latin1'))) {
    console.log(`${name}: the key script was refused`);
    failed = 1;
    continue;
  }
  const digest = createHash('sha256');
  const ticks = lastTick() + 1;
  for (let t = 0; t < ticks; ++t) digest.update(step() + '\n');
  const got = digest.digest('hex');
  const expected = readFileSync(join(demos, `${name}.trace.sha256`), 'latin1').trim();
  const expectedDump = readFileSync(join(demos, `${name}.dump.json`), 'latin1');
  const sameTrace = got === expected;
  const sameDump = dump() + '\n' === expectedDump;
  console.log(`${name}: ${sameTrace && sameDump ? 'same' : 'differs'} (${ticks} ticks, trace ${got}${sameDump ? '' : ', last state differs'})`);
  if (!sameTrace || !sameDump) failed = 1;
}
process.exit(failed);
