// SPDX-License-Identifier: GPL-3.0-or-later
// What the page exchanges with the portal that served it besides the score
// form: a registered game's recording sent for the portal to replay, the
// portal's table, and a proven game's recording to watch. Everything goes
// to the page's own origin; `fetch` is passed in so that node's tests can
// stand in for the portal.

export const UPLOAD_PATH = '/api/v1/runs';
export const TOP_PATH = '/api/v1/top';
export const TABLE_ROWS = 10;
// An upload or a table that takes longer than this is given up.
export const EXCHANGE_TIMEOUT = 30000;

// HTTP Basic of the member's address and password, as UTF-8.
export function basicAuthorization(user, password) {
  const bytes = new TextEncoder().encode(`${user}:${password}`);
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return `Basic ${btoa(binary)}`;
}

async function throughStream(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

export const gzipText = (text) => throughStream(new TextEncoder().encode(text), new CompressionStream('gzip'));
export const gunzipText = async (bytes) =>
  new TextDecoder().decode(await throughStream(bytes, new DecompressionStream('gzip')));

async function withTimeout(fetcher, address, options) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), EXCHANGE_TIMEOUT);
  try {
    return await fetcher(address, { ...options, signal: abort.signal });
  } finally {
    clearTimeout(timer);
  }
}

// Sends a registered game's recording; resolves to what happened, in a
// line for the console: the page never shows it as the registration's.
export async function uploadRun(fetcher, { query, recording, user, password }) {
  const body = await gzipText(recording);
  const response = await withTimeout(fetcher, `${UPLOAD_PATH}?${query}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/gzip', Authorization: basicAuthorization(user, password) },
    body,
    credentials: 'omit',
    cache: 'no-store',
  });
  let answer = {};
  try {
    answer = await response.json();
  } catch {
    // A portal without the route answers with a page, not JSON.
  }
  if (response.status === 202) return { ok: true, line: `the portal replays the game as run ${answer.run}` };
  return {
    ok: false,
    line: `the portal did not take the game's recording: ${response.status} ${answer.error ?? ''} ${answer.message ?? ''}`.trim(),
  };
}

// The table's rows from the portal's JSON: names stay plain text, and a
// row the page cannot read is left out rather than shown wrong.
export function tableRows(table) {
  if (!table || !Array.isArray(table.columns) || !Array.isArray(table.rows)) throw new Error('not a table');
  const at = (name) => table.columns.indexOf(name);
  const [name, score, gameTime, run] = ['name', 'score', 'gametime', 'run'].map(at);
  if (name < 0 || score < 0) throw new Error('not a table');
  const rows = [];
  for (const row of table.rows) {
    if (!Array.isArray(row) || typeof row[name] !== 'string' || !Number.isInteger(row[score])) continue;
    const proven = run >= 0 && Number.isInteger(row[run]) && row[run] > 0 ? row[run] : null;
    rows.push({
      name: row[name],
      score: row[score],
      gameTime: gameTime >= 0 && Number.isInteger(row[gameTime]) ? row[gameTime] : null,
      run: proven,
    });
  }
  return rows;
}

export async function fetchTable(fetcher, verifiedOnly) {
  const query = `limit=${TABLE_ROWS}${verifiedOnly ? '&verified=1' : ''}`;
  // Asked again each time, the portal answering 304 while it has not changed.
  const response = await withTimeout(fetcher, `${TOP_PATH}?${query}`, { credentials: 'omit', cache: 'no-cache' });
  if (!response.ok) throw new Error(`the portal answered ${response.status}`);
  return tableRows(await response.json());
}

// A proven game's recording, as text.
export async function fetchRecording(fetcher, run) {
  if (!Number.isInteger(run) || run <= 0) throw new Error('no such run');
  const response = await withTimeout(fetcher, `${UPLOAD_PATH}/${run}/demo`, { credentials: 'omit' });
  if (!response.ok) throw new Error(`the portal answered ${response.status}`);
  return gunzipText(new Uint8Array(await response.arrayBuffer()));
}

// Minutes and seconds of a game time in milliseconds.
export function clockTime(milliseconds) {
  if (milliseconds === null || milliseconds < 0) return '';
  const seconds = Math.floor(milliseconds / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}
