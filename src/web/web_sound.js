// MergefortSound: the program's sounds through Web Audio (web_audio.hpp). Browsers open an
// audio context only after a touch or a key: until then one-shots are not heard, and looping
// voices (the music) wait and start at that first touch.
'use strict';

function MergefortSound() {
  let context = null;
  const clips = new Map();   // id -> { samples, rate, buffer }
  const voices = new Map();  // id -> { clip, volume, loop, source, gain }
  let played = 0;            // sounds started in a running context, for the test

  function bufferOf(id) {
    const clip = clips.get(id);
    if (!clip || !context) return null;
    if (!clip.buffer) {
      clip.buffer = context.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
      clip.buffer.copyToChannel(clip.samples, 0);
    }
    return clip.buffer;
  }

  function play(id, volume, loop) {
    const buffer = bufferOf(id);
    if (!buffer || context.state !== 'running') return null;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    const gain = context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(context.destination);
    source.start();
    ++played;
    return { source, gain };
  }

  function startVoice(voice) {
    const nodes = play(voice.clip, voice.volume, voice.loop);
    if (!nodes) return;
    voice.source = nodes.source;
    voice.gain = nodes.gain;
  }

  return {
    // Called from the first touch or key: the context may only start then.
    unlock() {
      if (!context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        context = new Context();
      }
      const begin = () => {
        for (const voice of voices.values()) if (!voice.source && voice.loop) startVoice(voice);
      };
      if (context.state === 'running') begin();
      else context.resume().then(begin, () => {});
    },
    // A hidden tab holds its sound.
    hold(held) {
      if (!context) return;
      if (held) context.suspend();
      else context.resume();
    },
    clip(id, samples, rate) { clips.set(id, { samples, rate, buffer: null }); },
    oneShot(id, volume) { play(id, volume, false); },
    start(id, clip, volume, loop) {
      const voice = { clip, volume, loop, source: null, gain: null };
      voices.set(id, voice);
      startVoice(voice);
      if (!loop && voice.source) voice.source.onended = () => voices.delete(id);
      if (!loop && !voice.source) voices.delete(id);  // too late to be heard as asked
    },
    stop(id) {
      const voice = voices.get(id);
      if (voice && voice.source) voice.source.stop();
      voices.delete(id);
    },
    volume(id, volume) {
      const voice = voices.get(id);
      if (!voice) return;
      voice.volume = volume;
      if (voice.gain) voice.gain.gain.value = volume;
    },
    state: () => (context ? context.state : 'closed'),
    played: () => played,
  };
}
