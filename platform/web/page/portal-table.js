// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the portal's proven games: a registered game's
// recording sent off without keeping the player waiting, the portal's
// table in the best-games dialog, and a proven game watched in the page.
//
// Joined into the page's module after portal-runs.js and before the parts
// whose game and forms it uses when called (platform/web/page-parts.cmake
// orders them).
/* global api, forms, present, fitPicture, formClosed, tickPeriod, mostTicksCaughtUp, uploadRun, fetchTable,
   fetchRecording, clockTime */

// The portal proves a registered game by replaying its recording. The
// player is not kept waiting for it, and what goes wrong is the console's:
// the score is registered either way.
const uploads = [];
function sendRecording(query, recording, user, password) {
  uploadRun((address, options) => fetch(address, options), { query, recording, user, password })
    .then((outcome) => {
      uploads.push(outcome);
      (outcome.ok ? console.info : console.warn)(`vindelkast: ${outcome.line}`);
    })
    .catch((error) => {
      uploads.push({ ok: false, line: String(error.message || error) });
      console.warn(`vindelkast: the game's recording was not sent: ${error.message || error}`);
    });
}

// The portal's table, fetched afresh each time it is shown; the last
// answer stays until the next arrives.
let tableAsked = 0;
async function showPortalTable() {
  const panel = document.getElementById('portalGames');
  const rows = panel.querySelector('tbody');
  const status = panel.querySelector('.status');
  const asked = ++tableAsked;
  status.textContent = 'Hämtar…/Fetching…';
  let games;
  try {
    games = await fetchTable((address, options) => fetch(address, options), document.getElementById('verifiedOnly').checked);
  } catch (error) {
    if (asked !== tableAsked) return;
    rows.replaceChildren();
    status.textContent = `Portalens topplista kunde inte hämtas/The portal's table could not be fetched (${error.message || error})`;
    return;
  }
  if (asked !== tableAsked) return;
  rows.replaceChildren();
  status.textContent = games.length ? '' : 'Inga spel ännu./No games yet.';
  games.forEach((game, i) => {
    const row = rows.insertRow();
    for (const cell of [i + 1, game.name, game.score, clockTime(game.gameTime)]) row.insertCell().textContent = cell;
    const proven = row.insertCell();
    if (game.run === null) return;
    proven.className = 'proven';
    const mark = document.createElement('span');
    mark.textContent = '✓';
    mark.title = 'Verifierad/Verified';
    const watch = document.createElement('button');
    watch.type = 'button';
    // Both halves of the bilingual text may take a line of their own.
    watch.append('Titta/', document.createElement('wbr'), 'Watch');
    watch.setAttribute('aria-label', `Titta på/Watch ${game.name}, ${game.score}`);
    watch.onclick = () => watchRun(game, watch);
    proven.append(mark, ' ', watch);
  });
}

// --- Watching a proven game -------------------------------------------
// The recording plays as the desktop's --playdemo plays one, at the game's
// own rate, while the player's game stands still behind it as behind a
// form; nothing of it is counted, registered or kept.
let watch = null;

async function watchRun(game, button) {
  const status = document.querySelector('#portalGames .status');
  button.disabled = true;
  let recording;
  try {
    recording = await fetchRecording((address, options) => fetch(address, options), game.run);
  } catch (error) {
    status.textContent = `Spelet kunde inte hämtas/The game could not be fetched (${error.message || error})`;
    button.disabled = false;
    return;
  }
  // The player closed the table meanwhile: nothing is to be watched.
  button.disabled = false;
  if (!document.getElementById('tableDialog').open) return;
  if (!api.watchStart(recording, 1)) {
    status.textContent = 'Spelet kunde inte läsas/The game could not be read';
    return;
  }
  watch = { game, start: null, ticks: 0, over: false };
  forms.unshift({ kind: 'watch' });
  document.getElementById('tableDialog').close();
}

function showWatching() {
  const bar = document.getElementById('watching');
  bar.querySelector('.what').textContent = `Tittar på/Watching ${watch.game.name}: ${watch.game.score}`;
  const stop = bar.querySelector('.stop');
  stop.textContent = 'Sluta titta/Stop watching (Esc)';
  stop.onclick = stopWatching;
  bar.hidden = false;
  fitPicture();
  present();
  stop.focus();
}

function watchFrame(now) {
  if (watch.start === null) watch.start = now;
  const due = Math.floor((now - watch.start) / tickPeriod);
  let drawn = false;
  for (let n = 0; watch.ticks < due && !watch.over; ++n) {
    // Far behind (a hidden page), the time missed is dropped.
    if (n === mostTicksCaughtUp) {
      watch.start = now - watch.ticks * tickPeriod;
      break;
    }
    const step = api.watchStep();
    api.takeSounds();
    if (step === 0) {
      watchEnded();
      break;
    }
    ++watch.ticks;
    if (step === 2) drawn = true;
  }
  if (drawn) present();
}

// The last picture stays until the player goes back.
function watchEnded() {
  watch.over = true;
  const bar = document.getElementById('watching');
  bar.querySelector('.what').textContent = `Slut/The end: ${watch.game.name}, ${JSON.parse(api.state()).score}`;
  bar.querySelector('.stop').textContent = 'Tillbaka till spelet/Back to the game (Esc)';
}

function stopWatching() {
  if (!watch) return;
  watch = null;
  api.watchStop();
  document.getElementById('watching').hidden = true;
  fitPicture();
  present();
  formClosed();
}
