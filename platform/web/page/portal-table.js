// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the portal's proven games: a registered game's
// recording sent off without keeping the player waiting.
//
// Joined into the page's module after portal-runs.js and before
// vindelkast.js, whose game and forms it uses when called.
/* global uploadRun */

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
