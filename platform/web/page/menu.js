// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's menu items as the page's buttons, and the page's answers
// to what the browser tells it: hidden, closed, resized, full screen.
//
// One part of the page's module (platform/web/page-parts.cmake orders them);
// nothing in it runs as the page loads.
/* global api, canvas, audio, paused, setPaused, forms, openNextForm, stopWatching, today, keepValue,
   lifetimePlayTime, fitPicture, bindSoundLevel, bindKeys, bindTouch */

function toggleFullScreen() {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen?.().catch(() => {});
}

function saveDemo() {
  const text = api.demo();
  if (!text) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = `vindelkast-${today().replace(/[-:]/g, '').replace('T', '-').replace('Z', '')}.keys`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function command(name, button) {
  if (!api) return;
  stopWatching();
  if (name === 'newGame') {
    setPaused(false);
    api.newGame();
  } else if (name === 'text') {
    forms.push({ kind: 'text', selector: Number(button.dataset.selector) });
  } else if (name === 'register') {
    if (api.registerAccepted()) forms.push({ kind: 'login' });
  } else if (name === 'table') {
    forms.push({ kind: 'table', highlight: -1 });
  } else if (name === 'keys') {
    forms.push({ kind: 'keys' });
  } else if (name === 'pause') {
    setPaused(!paused);
  } else if (name === 'fullScreen') {
    toggleFullScreen();
  } else if (name === 'demo') {
    saveDemo();
  }
  openNextForm();
}

function bindControls() {
  for (const button of document.querySelectorAll('#menu button')) {
    button.addEventListener('click', () => {
      audio.start();
      command(button.dataset.command, button);
      button.blur();
    });
  }
  bindSoundLevel();
  bindKeys();
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) setPaused(true);
  });
  window.addEventListener('pagehide', () => keepValue('time', lifetimePlayTime()));
  window.addEventListener('resize', fitPicture);
  document.addEventListener('fullscreenchange', fitPicture);
  canvas.addEventListener('dblclick', toggleFullScreen);
  canvas.addEventListener('pointerdown', () => audio.start());
  bindTouch();
}
