// SPDX-License-Identifier: GPL-3.0-or-later
// The page's WebAssembly module loaded under node. The module's loader
// (emscripten 3.1) looks for CommonJS's __dirname and require even as an ES
// module, so both are given, and the module's bytes are read here.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export async function loadCore(modulePath) {
  const path = resolve(modulePath);
  globalThis.__dirname ??= dirname(path);
  globalThis.require ??= createRequire(pathToFileURL(path).href);
  const { default: createVindelkast } = await import(pathToFileURL(path).href);
  return createVindelkast({ wasmBinary: readFileSync(path.replace(/\.mjs$/, '.wasm')) });
}
