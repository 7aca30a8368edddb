// SPDX-License-Identifier: GPL-3.0-or-later
// The browser game: the WebAssembly core on a canvas, its tick at 25 Hz from
// requestAnimationFrame, its sounds through WebAudio, the desktop's menu items
// as buttons, the registration with the portal that served the page, the
// local table of best games in localStorage beside the portal's, and the
// demo of the game.
//
// This part loads the core, names its C functions as the page calls them
// and starts the page; the other parts have a job each.
//
// The build joins the core's glue code (vindelkast-core.mjs, which defines
// createVindelkast) and the page's parts in the order that
// platform/web/page-parts.cmake gives into the one module the page loads: a
// second module would cost the page a request more before its first
// picture. This part comes last, so that every name it uses as it starts
// is there.
/* global createVindelkast, audio, bindControls, bindColours, fitPicture, pageTime, present, context, image: writable,
   pixels32: writable, storedValue, keepValue, forms, openNextForm, testHook, frame, lastFrame: writable */

const body = document.body;

let core;
let api;

// The module compiles while its glue code loads.
const compiled = WebAssembly.compileStreaming(fetch(new URL(body.dataset.wasm, import.meta.url), { credentials: 'same-origin' }));

// The core's C functions (platform/web/WebApi.cpp) as the page calls them.
function wrap() {
  const c = (name, ret, args) => core.cwrap(name, ret, args);
  return {
    start: c('vk_start', 'number', ['number', 'number']),
    startReplay: c('vk_start_replay', 'number', ['string']),
    replayStep: c('vk_replay_step', 'string', []),
    tick: c('vk_tick', 'number', ['number', 'number']),
    nextDue: () => core._vk_next_due() >>> 0,
    ticksRun: c('vk_ticks_run', 'number', []),
    setPaused: c('vk_set_paused', null, ['number', 'number']),
    formClosed: c('vk_form_closed', null, ['number']),
    resync: c('vk_resync', null, ['number']),
    newGame: c('vk_new_game', null, []),
    pixels: c('vk_pixels', 'number', []),
    palette: c('vk_palette', 'number', []),
    takeSounds: c('vk_take_sounds', 'number', []),
    demo: c('vk_demo', 'string', []),
    state: c('vk_state', 'string', []),
    registrationStart: c('vk_registration_start', null, ['string']),
    checkBestScore: c('vk_check_best_score', 'number', []),
    registerAccepted: c('vk_register_accepted', 'number', []),
    loginMayOpen: c('vk_login_may_open', 'number', []),
    loginCaption: c('vk_login_caption', 'string', []),
    loginUser: c('vk_login_user', 'string', []),
    loginFocus: c('vk_login_focus', 'number', []),
    runPlayTime: () => core._vk_run_play_time() >>> 0,
    prepareSend: c('vk_prepare_send', 'number', ['string', 'string', 'number']),
    formBody: c('vk_form_body', 'string', []),
    finishSend: c('vk_finish_send', null, ['number', 'string']),
    reactionRegistered: c('vk_reaction_registered', 'number', []),
    reactionClose: c('vk_reaction_close', 'number', []),
    reactionButton: c('vk_reaction_button', 'string', []),
    reactionNotice: c('vk_reaction_notice', 'string', []),
    reactionPageCount: c('vk_reaction_page_count', 'number', []),
    reactionPage: c('vk_reaction_page', 'string', ['number']),
    scoreRegistered: c('vk_score_registered', null, []),
    takeUpload: c('vk_take_upload', 'number', []),
    uploadQuery: c('vk_upload_query', 'string', []),
    uploadRecording: c('vk_upload_recording', 'string', []),
    watchStart: c('vk_watch_start', 'number', ['string', 'number']),
    watchStep: c('vk_watch_step', 'number', []),
    watchStop: c('vk_watch_stop', null, []),
    tableLoad: c('vk_table_load', null, ['string']),
    tableText: c('vk_table_text', 'string', []),
    tableOffer: c('vk_table_offer', 'number', []),
    tableOfferedScore: c('vk_table_offered_score', 'number', []),
    tableEnter: c('vk_table_enter', 'number', ['string', 'string']),
    tableSize: c('vk_table_size', 'number', []),
    tableRow: c('vk_table_row', 'string', ['number']),
    registrationText: c('vk_registration_text', 'string', ['number']),
    textCaption: c('vk_text_caption', 'string', ['number']),
    textBody: c('vk_text_body', 'string', ['number']),
  };
}

async function main() {
  bindControls();
  fitPicture();
  core = await createVindelkast({
    vkAudio: audio,
    instantiateWasm(imports, receive) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => {
          document.getElementById('loading').textContent = `Spelet kunde inte starta/The game could not start: ${error}`;
        });
      return {};
    },
  });
  api = wrap();
  bindColours();
  api.start(pageTime(performance.now()), 1);
  image = context.createImageData(320, 400);
  pixels32 = new Uint32Array(image.data.buffer);
  present();
  // The first picture is on the canvas (the page's load benchmark reads it).
  performance.mark('vk-first-picture');
  api.tableLoad(storedValue('bestGames', ''));
  api.registrationStart(storedValue('lastLogin', ''));
  document.getElementById('loading').remove();
  fitPicture();
  // The first start shows the rules over the title, as the desktop does.
  if (storedValue('hasDisplayedInstructions', '0') !== '1') {
    keepValue('hasDisplayedInstructions', 1);
    forms.push({ kind: 'text', selector: 0 });
    openNextForm();
  }
  if (new URLSearchParams(location.search).has('test')) testHook();
  requestAnimationFrame((now) => {
    lastFrame = now;
    frame(now);
  });
}

main();
