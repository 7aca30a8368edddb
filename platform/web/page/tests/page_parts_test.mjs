// SPDX-License-Identifier: GPL-3.0-or-later
// The page's script is its parts joined into one module. A name that one
// part uses and no part declares breaks the page only when that line runs,
// which on a form's error path the browser tests may never do; a name two
// parts declare, a script beside the page left out of the parts, or a part
// that uses at load a name a later part declares breaks it for everyone.
// Each check first shows on a small case that it sees its fault.
//
// usage: node page_parts_test.mjs WEB_FOLDER PART...   (PART from WEB_FOLDER)
// Exits 77 (skipped) without Debian's acorn (node-acorn, which emscripten
// needs): NODE_PATH=/usr/share/nodejs.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
let acorn;
let walk;
let freeNames;
try {
  acorn = require('acorn');
  walk = require('acorn-walk');
  freeNames = require('acorn-globals');
} catch {
  console.log('skipped: acorn, acorn-walk and acorn-globals are not installed (apt-get install node-acorn)');
  process.exit(77);
}

const [folder, ...partPaths] = process.argv.slice(2);
const partsOf = (sources) =>
  sources.map(({ name, text }) => ({ name, ast: acorn.parse(text, { ecmaVersion: 2022, sourceType: 'module' }) }));
const pageParts = () =>
  partsOf(partPaths.map((name) => ({ name, text: readFileSync(path.join(folder, name), 'utf8') })));
// The fixtures' parts, named by their place.
const fixture = (...texts) => partsOf(texts.map((text, i) => ({ name: `part${i}`, text })));

// What the core's glue code declares before the parts.
const GLUE = ['createVindelkast'];
// What the page uses of the browser that node does not have.
const BROWSER = ['window', 'document', 'navigator', 'location', 'screen', 'requestAnimationFrame', 'AudioBuffer', 'Option'];

const isFunction = (node) => /^(FunctionDeclaration|FunctionExpression|ArrowFunctionExpression)$/.test(node.type);

function topDeclarations(part) {
  const names = [];
  for (const statement of part.ast.body) {
    const node = statement.type.startsWith('Export') && statement.declaration ? statement.declaration : statement;
    if (node.type === 'FunctionDeclaration' || node.type === 'ClassDeclaration')
      names.push({ name: node.id.name, node, at: node.start, hoisted: node.type === 'FunctionDeclaration' });
    else if (node.type === 'VariableDeclaration')
      for (const declarator of node.declarations) names.push({ name: declarator.id.name, node, at: node.start });
  }
  return names;
}

function declaredTwice(parts) {
  const seen = new Map(GLUE.map((name) => [name, 'the glue']));
  const twice = [];
  for (const part of parts)
    for (const { name } of topDeclarations(part)) {
      if (seen.has(name)) twice.push(`${name} in ${seen.get(name)} and ${part.name}`);
      seen.set(name, part.name);
    }
  return twice;
}

function undeclared(parts) {
  const known = new Set([...GLUE, ...BROWSER, ...Object.getOwnPropertyNames(globalThis)]);
  for (const part of parts) for (const { name } of topDeclarations(part)) known.add(name);
  const missing = [];
  for (const part of parts)
    for (const { name } of freeNames(part.ast)) if (!known.has(name)) missing.push(`${name} in ${part.name}`);
  return missing;
}

// What runs as the page loads: every top-level statement but a function's
// declaration, and the functions those statements name (called, most
// likely). A function handed on as a callback runs later and is not
// followed, nor is what a function's own locals shadow.
function usedBeforeDeclared(parts) {
  const declared = new Map();
  parts.forEach((part, index) => {
    for (const declaration of topDeclarations(part)) declared.set(declaration.name, { ...declaration, index, part });
  });
  const faults = [];
  const visit = (node, index, at, followed, shadowed) => {
    walk.ancestor(node, {
      Identifier(identifier, _, ancestors) {
        if (shadowed.has(identifier.name)) return;
        if (ancestors.some((ancestor) => ancestor !== node && isFunction(ancestor))) return;
        const declaration = declared.get(identifier.name);
        if (!declaration) return;
        if (declaration.hoisted) {
          if (followed.has(identifier.name)) return;
          followed.add(identifier.name);
          const locals = new Set(shadowed);
          walk.full(declaration.node.body, (inner) => {
            if (inner.type === 'VariableDeclarator' && inner.id.type === 'Identifier') locals.add(inner.id.name);
          });
          for (const param of declaration.node.params) if (param.type === 'Identifier') locals.add(param.name);
          visit(declaration.node.body, index, at, followed, locals);
        } else if (declaration.index > index || (declaration.index === index && declaration.at > at)) {
          faults.push(`${identifier.name} in ${parts[index].name} before ${declaration.part.name} declares it`);
        }
      },
    });
  };
  parts.forEach((part, index) => {
    for (const statement of part.ast.body) {
      const node = statement.type.startsWith('Export') && statement.declaration ? statement.declaration : statement;
      if (node.type !== 'FunctionDeclaration') visit(node, index, node.start, new Set(), new Set());
    }
  });
  return faults;
}

test('a name is declared by one part alone', () => {
  assert.deepEqual(declaredTwice(fixture('let shown = 1;', 'export function shown() {}')), ['shown in part0 and part1']);
  assert.deepEqual(declaredTwice(pageParts()), []);
});

test('every name a part uses is a part\'s, the glue\'s or the browser\'s', () => {
  assert.deepEqual(undeclared(fixture('function onError() { return notice.textContent; }', 'const note = 1;')),
    ['notice in part0']);
  assert.deepEqual(undeclared(pageParts()), []);
});

test('what runs as the page loads uses only names declared before it', () => {
  const cases = [
    // [parts, faults]
    [['const level = stored + 1;', 'const stored = 1;'], ['stored in part0 before part1 declares it']],
    [['function start() { return stored; }\nstart();', 'const stored = 1;'], ['stored in part0 before part1 declares it']],
    [['const first = () => stored;', 'const stored = 1;'], []],
    [['addEventListener("load", () => stored);\nconst stored = 1;'], []],
    [['function keep(stored) { return stored; }\nkeep(1);', 'const stored = 1;'], []],
    [['const stored = 1;', 'const level = stored + 1;'], []],
  ];
  for (const [texts, faults] of cases) assert.deepEqual(usedBeforeDeclared(fixture(...texts)), faults, texts.join(' | '));
  assert.deepEqual(usedBeforeDeclared(pageParts()), []);
});

test('every script beside the page is one of its parts', () => {
  const scripts = ['page', 'access'].flatMap((under) =>
    readdirSync(path.join(folder, under))
      .filter((name) => name.endsWith('.js'))
      .map((name) => `${under}/${name}`));
  assert.deepEqual(scripts.filter((name) => !partPaths.includes(name)), []);
  assert.equal(new Set(partPaths).size, partPaths.length);
});
