// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's forms as the page's dialogs, one at a time: the forms asked
// for wait in a queue while the game stands still, and each closed one
// lets the game go on. Here are the rules and the other texts, the
// message, the name for the table of best games and that table; the keys
// dialog, the registration's and the watched game have parts of their own.
//
// One part of the page's module (platform/web/page-parts.cmake orders them);
// nothing in it runs as the page loads.
/* global api, pageTime, swallowHeld, keepValue, storedValue, keysParagraph, keyMap, ACTIONS, ACTION_TEXTS,
   keyboardLayout, showPrompt, showLogin, showKeys, showWatching, showPortalTable */

// --- The queue of forms -------------------------------------------------
let formOpen = null;
const forms = [];

function openNextForm() {
  if (formOpen || forms.length === 0) return formOpen !== null;
  const form = forms.shift();
  formOpen = form;
  if (form.kind === 'prompt') showPrompt();
  else if (form.kind === 'login') showLogin();
  else if (form.kind === 'name') showNameForm(form);
  else if (form.kind === 'text') showText(form.selector);
  else if (form.kind === 'table') showTable(form.highlight);
  else if (form.kind === 'message') showMessage(form.caption, form.message);
  else if (form.kind === 'keys') showKeys();
  else if (form.kind === 'watch') showWatching();
  return true;
}

// A form has closed: the ticks it held up are dropped, the World stands
// still a moment, and the next form asked for opens.
function formClosed() {
  formOpen = null;
  swallowHeld();
  api.formClosed(pageTime(performance.now()));
  openNextForm();
}

function openDialog(id, onClose) {
  const dialog = document.getElementById(id);
  const close = () => {
    dialog.removeEventListener('close', close);
    onClose?.();
    formClosed();
  };
  dialog.addEventListener('close', close);
  dialog.showModal();
  return dialog;
}

// --- The texts --------------------------------------------------------
// The rules, Swedish and English, end with the keys the player chose: the
// texts themselves speak of the arrow keys and the space bar.
const rulesInSwedish = new Map([[0, true], [4, false]]);
let shownText = null;

function textBody(selector) {
  const text = api.textBody(selector);
  if (!rulesInSwedish.has(selector)) return text;
  const swedish = rulesInSwedish.get(selector);
  return `${text}\n\n${keysParagraph(keyMap.keys, ACTIONS, ACTION_TEXTS, swedish, keyboardLayout)}`;
}

// The rules open now say the keys as they are now.
function showRulesKeys() {
  if (shownText !== null) document.querySelector('#textDialog .body').textContent = textBody(shownText);
}

function showText(selector) {
  const dialog = document.getElementById('textDialog');
  dialog.querySelector('.caption').textContent = api.textCaption(selector);
  shownText = selector;
  dialog.querySelector('.body').textContent = textBody(selector);
  dialog.querySelector('.ok').onclick = () => dialog.close();
  openDialog('textDialog', () => {
    shownText = null;
  });
}

function showMessage(caption, message) {
  const dialog = document.getElementById('messageDialog');
  dialog.querySelector('.caption').textContent = caption;
  dialog.querySelector('.message').textContent = message;
  dialog.querySelector('.ok').onclick = () => dialog.close();
  openDialog('messageDialog');
}

// --- The table of best games -----------------------------------------
function today() {
  return new Date().toISOString().replace(/\.\d+Z$/, 'Z');
}

function showNameForm(offer) {
  const dialog = document.getElementById('nameDialog');
  const form = document.getElementById('nameForm');
  const name = document.getElementById('tableName');
  dialog.querySelector('.question').textContent =
    `${offer.score} poäng: plats ${offer.place + 1} på topplistan. Ditt namn?\n` +
    `${offer.score} points: place ${offer.place + 1} among the best games. Your name?`;
  name.value = storedValue('lastScoreName', '');
  let typed = null;
  form.onsubmit = (event) => {
    event.preventDefault();
    typed = name.value;
    dialog.close();
  };
  dialog.querySelector('.cancel').onclick = () => dialog.close();
  openDialog('nameDialog', () => {
    const entered = api.tableEnter(typed ?? '', today());
    if (typed && typed.trim()) keepValue('lastScoreName', typed.trim());
    keepValue('bestGames', api.tableText());
    forms.unshift({ kind: 'table', highlight: entered });
  });
  name.focus();
}

function showTable(highlight, tab = 'local') {
  const dialog = document.getElementById('tableDialog');
  const rows = dialog.querySelector('#bestGames tbody');
  rows.replaceChildren();
  const count = api.tableSize();
  for (let i = 0; i < count; ++i) {
    const [score, level, character, , date, name] = api.tableRow(i).split('\t');
    const row = rows.insertRow();
    if (i === highlight) row.className = 'highlight';
    for (const cell of [i + 1, name, score, level, character === '0' ? 'Stark/Strong' : 'Snabb/Quick', date.slice(0, 10)])
      row.insertCell().textContent = cell;
  }
  dialog.querySelector('.empty').hidden = count > 0;
  dialog.querySelector('.ok').onclick = () => dialog.close();
  const tabs = { local: document.getElementById('localTab'), portal: document.getElementById('portalTab') };
  const choose = (name, focus) => {
    for (const [key, button] of Object.entries(tabs)) {
      const on = key === name;
      button.setAttribute('aria-selected', String(on));
      button.tabIndex = on ? 0 : -1;
      document.getElementById(button.getAttribute('aria-controls')).hidden = !on;
    }
    if (focus) tabs[name].focus();
    if (name === 'portal') showPortalTable();
  };
  tabs.local.onclick = () => choose('local', true);
  tabs.portal.onclick = () => choose('portal', true);
  // The arrows go from tab to tab, as in any tab list.
  dialog.querySelector('[role=tablist]').onkeydown = (event) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    choose(tabs.local.getAttribute('aria-selected') === 'true' ? 'portal' : 'local', true);
  };
  document.getElementById('verifiedOnly').onchange = () => showPortalTable();
  openDialog('tableDialog');
  choose(tab, tab !== 'local');
}
