// SPDX-License-Identifier: GPL-3.0-or-later
// The registration of a best score with the portal that served the page,
// as the desktop's: the question whether to register, the login form that
// posts the score form the core wrote, the core's reading of the answer,
// and the played game's recording sent off for the portal to prove.
//
// One part of the page's module (platform/web/page-parts.cmake orders them):
// after settings.js, whose kept play time it reads as it loads.
/* global api, forms, openDialog, storedValue, keepValue, sendRecording */

// The core's texts of the registration's forms, by their place in its list.
const registrationTexts = {};
[
  'promptCaption', 'promptQuestion', 'yes', 'no', 'userNameGroup', 'passwordGroup', 'ok', 'cancel', 'newUser',
  'sending', 'tryAgain', 'registered', 'registeredCaption', 'userNameTooLong', 'passwordTooLong',
].forEach((name, i) => {
  Object.defineProperty(registrationTexts, name, { get: () => api.registrationText(i) });
});

// The time played on the visits before this one: the score form sends the
// time of them all.
let storedPlayTime = Number(storedValue('time', '0')) >>> 0;

function showPrompt() {
  const dialog = document.getElementById('promptDialog');
  dialog.querySelector('.caption').textContent = registrationTexts.promptCaption;
  dialog.querySelector('.question').textContent = registrationTexts.promptQuestion.replaceAll('\r\n', '\n');
  let yes = false;
  const yesButton = dialog.querySelector('.yes');
  yesButton.textContent = registrationTexts.yes;
  yesButton.onclick = () => {
    yes = true;
    dialog.close();
  };
  const noButton = dialog.querySelector('.no');
  noButton.textContent = registrationTexts.no;
  noButton.onclick = () => dialog.close();
  openDialog('promptDialog', () => {
    if (yes && api.loginMayOpen()) forms.unshift({ kind: 'login' });
  });
}

function lifetimePlayTime() {
  return (storedPlayTime + api.runPlayTime()) >>> 0;
}

function showLogin() {
  const dialog = document.getElementById('loginDialog');
  const form = document.getElementById('loginForm');
  const user = document.getElementById('userName');
  const password = document.getElementById('password');
  const ok = dialog.querySelector('.ok');
  const cancel = dialog.querySelector('.cancel');
  const newUser = dialog.querySelector('.newUser');
  const notice = dialog.querySelector('.notice');
  dialog.querySelector('.caption').textContent = api.loginCaption();
  dialog.querySelector('.userNameGroup').textContent = registrationTexts.userNameGroup;
  dialog.querySelector('.passwordGroup').textContent = registrationTexts.passwordGroup;
  ok.textContent = registrationTexts.ok;
  cancel.textContent = registrationTexts.cancel;
  newUser.textContent = registrationTexts.newUser;
  user.value = api.loginUser();
  password.value = '';
  let sending = false;
  const showNotice = (line) => {
    notice.textContent = line;
    notice.hidden = line === '';
  };
  showNotice('');
  const setSending = (on) => {
    sending = on;
    if (on) {
      ok.textContent = registrationTexts.sending;
      showNotice('');
    }
    for (const control of [user, password, ok, cancel, newUser]) control.disabled = on;
  };
  cancel.onclick = () => {
    if (!sending) dialog.close();
  };
  dialog.oncancel = (event) => {
    if (sending) event.preventDefault();
  };
  newUser.onclick = () => window.open('/', '_blank', 'noopener');
  form.onsubmit = async (event) => {
    event.preventDefault();
    if (sending) return;
    const start = api.prepareSend(user.value, password.value, lifetimePlayTime());
    if (start === 1) return;
    if (start === 2) return showNotice(registrationTexts.userNameTooLong);
    if (start === 3) return showNotice(registrationTexts.passwordTooLong);
    setSending(true);
    const [failure, text] = await postForm(api.formBody());
    api.finishSend(failure, text);
    if (api.takeUpload()) sendRecording(api.uploadQuery(), api.uploadRecording(), user.value, password.value);
    for (let i = 0; i < api.reactionPageCount(); ++i) window.open(api.reactionPage(i), '_blank', 'noopener');
    setSending(false);
    if (api.reactionRegistered()) {
      api.scoreRegistered();
      keepValue('lastLogin', user.value);
      forms.unshift({ kind: 'message', caption: registrationTexts.registeredCaption, message: registrationTexts.registered });
    }
    if (api.reactionClose()) {
      dialog.close();
      return;
    }
    ok.textContent = api.reactionButton();
    showNotice(api.reactionNotice());
  };
  openDialog('loginDialog');
  (api.loginFocus() === 0 ? user : api.loginFocus() === 1 ? password : ok).focus();
}

// The exchange's own codes (the desktop's) for a post that brought no answer.
const resultNoConnection = -1001;
const resultTimedOut = -1002;
const postTimeout = 15000;

async function postForm(body) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), postTimeout);
  try {
    const response = await fetch('/r0003.asp', {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body,
      signal: abort.signal,
      credentials: 'omit',
    });
    return [0, await response.text()];
  } catch (error) {
    if (abort.signal.aborted) return [resultTimedOut, 'Ingen svar/No answer'];
    return [resultNoConnection, String(error.message || error)];
  } finally {
    clearTimeout(timer);
  }
}
