// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sounds through WebAudio: the voices the core creates and plays
// (Module.vkAudio, which platform/web/WebAudio.cpp calls), at the level the
// player set with the mute box and the volume slider.
//
// One part of the page's module (platform/web/page-parts.cmake orders them):
// after settings.js, whose stored level it reads as it loads.
/* global storedValue, keepValue */

const audio = {
  context: null,
  gain: null,
  voices: new Map(),
  next: 1,
  muted: storedValue('mute', '0') === '1',
  volume: Number(storedValue('volume', '80')),
  // The browser lets a page sound only after the player did something.
  start() {
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.gain = this.context.createGain();
    this.gain.connect(this.context.destination);
    this.setLevel();
  },
  setLevel() {
    if (this.gain) this.gain.gain.value = this.muted ? 0 : this.volume / 100;
  },
  // The samples are decoded when the voice first plays, so that the load
  // of the page does not wait for every wave.
  // `samples` gives a view of the samples in the core's memory.
  create(channels, rate, bits, samples) {
    const id = this.next++;
    this.voices.set(id, { wave: { channels, rate, bits, samples, buffer: null }, ends: 0 });
    return id;
  },
  decode(wave) {
    if (wave.buffer) return wave.buffer;
    const { channels, rate, bits } = wave;
    const bytes = wave.samples();
    const frames = Math.floor(bytes.length / (channels * (bits / 8)));
    if (frames === 0) return null;
    const buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let f = 0; f < frames; ++f) {
        const at = f * channels + c;
        out[f] = bits === 8 ? (bytes[at] - 128) / 128 : view.getInt16(at * 2, true) / 32768;
      }
    }
    wave.buffer = buffer;
    return buffer;
  },
  duplicate(id) {
    const voice = this.voices.get(id);
    if (!voice) return 0;
    const copy = this.next++;
    this.voices.set(copy, { wave: voice.wave, ends: 0 });
    return copy;
  },
  play(id) {
    const voice = this.voices.get(id);
    if (!voice || !this.context || this.context.state !== 'running') return;
    const buffer = this.decode(voice.wave);
    if (!buffer) return;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.gain);
    source.start();
    voice.ends = this.context.currentTime + buffer.duration;
  },
  playing(id) {
    const voice = this.voices.get(id);
    return voice && this.context && this.context.currentTime < voice.ends ? 1 : 0;
  },
  release(id) {
    this.voices.delete(id);
  },
};

function bindSoundLevel() {
  const mute = document.getElementById('mute');
  const volume = document.getElementById('volume');
  mute.checked = audio.muted;
  volume.value = String(audio.volume);
  mute.addEventListener('change', () => {
    audio.muted = mute.checked;
    keepValue('mute', mute.checked ? 1 : 0);
    audio.setLevel();
  });
  volume.addEventListener('input', () => {
    audio.volume = Number(volume.value);
    keepValue('volume', volume.value);
    audio.setLevel();
  });
}
