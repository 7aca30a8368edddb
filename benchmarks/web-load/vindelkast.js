// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the browser game's load: compile and instantiate a
// WebAssembly module as large as the game's (the game's own, with stand-ins
// for what it imports, and none of it run) and draw one picture.
const module = await WebAssembly.compileStreaming(fetch('vindelkast-core.wasm'));
const imports = {};
for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
  imports[from] ??= {};
  if (kind === 'function') imports[from][name] = () => 0;
  else if (kind === 'memory') imports[from][name] = new WebAssembly.Memory({ initial: 256 });
  else if (kind === 'table') imports[from][name] = new WebAssembly.Table({ initial: 1024, element: 'anyfunc' });
  else if (kind === 'global') imports[from][name] = new WebAssembly.Global({ value: 'i32', mutable: false }, 0);
}
const instance = await WebAssembly.instantiate(module, imports);
const canvas = document.getElementById('picture');
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(320, 400);
new Uint32Array(image.data.buffer).fill(instance ? 0xff336699 : 0xff000000);
context.putImageData(image, 0, 0);
performance.mark('vk-first-picture');
