// The page around the game: it takes the save for this tab (one tab at a time), loads the font,
// the program and its saved folder, and passes the primary pointer, keys and the tab's
// visibility to the game. window.mergefort tells a test or a curious player how the game runs:
// the scene, when each scene began, the saves written through to storage and frame times.
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const message = document.getElementById('message');
  const params = new URLSearchParams(location.search);
  const fontFamily = 'MergefortSans, "DejaVu Sans", sans-serif';
  const painter = MergefortPainter(canvas, 'assets', fontFamily);
  const sound = MergefortSound();
  const kKeptFrames = 600;
  // The texts' language: ?lang=de or ?lang=en choose; else German for a browser that asks for
  // it first, English otherwise.
  const language = params.get('lang') ||
      ((navigator.language || '').toLowerCase().startsWith('de') ? 'de' : 'en');

  const state = {
    scene: '',
    sceneStarted: {},  // scene name -> ms since the page began
    syncs: 0,          // saves written through to IndexedDB
    frameGaps: [],     // ms between the last frames drawn
    programMs: [],     // ms the program spent on each of them (engine frame + draw list)
    paintMs: [],       // ms the painter spent on each
    ended: false,
    error: '',
    language,
    painter,
    sound,
  };
  window.mergefort = state;

  // Calls the program with a string argument.
  function withText(text, call) {
    const bytes = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(bytes);
    Module.stringToUTF8(text, at, bytes);
    const result = call(at);
    Module._free(at);
    return result;
  }
  // A store key's integer (-1 when missing), or 'turrets': how many slots hold one.
  state.probe = (what) => (Module._mf_web_probe ? withText(what, (t) => Module._mf_web_probe(t)) : -1);
  // The text the player reads on the object `name` ('' when there is none).
  state.textOf = (name) => withText(name, (t) => Module.UTF8ToString(Module._mf_web_text_of(t)));
  // Where the control `name` stands, in canvas pixels, or null.
  state.controlAt = (name) => {
    const out = Module._malloc(8);
    const found = withText(name, (t) => Module._mf_web_control_at(t, out));
    const at = found ? { x: Module.HEAPF32[out >> 2], y: Module.HEAPF32[(out >> 2) + 1] } : null;
    Module._free(out);
    return at;
  };

  function show(text) {
    message.textContent = text;
    message.style.display = 'flex';
  }

  function keep(list, value) {
    list.push(value);
    if (list.length > kKeptFrames) list.shift();
  }

  let lastFrame = 0;
  const page = {
    syncing: false,
    syncAgain: false,
    get syncs() { return state.syncs; },
    set syncs(n) { state.syncs = n; },
    sceneChanged(name) {
      state.scene = name;
      state.sceneStarted[name] = performance.now();
    },
    quit() {
      state.ended = true;
      show('The game is saved. Reload the page to play again.');
    },
    frameDone(programMs) {
      const now = performance.now();
      if (lastFrame > 0) keep(state.frameGaps, now - lastFrame);
      lastFrame = now;
      keep(state.programMs, programMs);
    },
    savesMounted() {
      for (const file of shippedFiles) {
        if (!file) continue;
        Module.FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
        Module.FS.writeFile(file.path, file.bytes);
      }
      const seed = params.has('seed') ? Number(params.get('seed')) >>> 0 : (Date.now() >>> 0);
      // ?scene=Menu starts there, as the desktop's --scene does; else the Loading scene.
      const scene = params.get('scene') || '';
      const started = withText(scene, (s) => withText(language, (l) => Module._mf_web_start(seed, s, l)));
      if (started !== 0) {
        state.error = 'start';
        show('The game could not start: see the browser console.');
      }
    },
  };

  // The painter's own time, measured around each draw.
  const draw = painter.draw;
  painter.draw = (list) => {
    const start = performance.now();
    draw(list);
    keep(state.paintMs, performance.now() - start);
  };

  // --- input: the primary pointer (mouse or first touch) and a few keys ---

  let held = false, fullscreenAsked = false;
  function feed(kind, event) {
    const at = painter.toCanvas(event.clientX, event.clientY);
    Module._mf_web_pointer(kind, at.x, at.y);
  }
  canvas.addEventListener('pointerdown', (e) => {
    sound.unlock();
    if (!e.isPrimary || e.button !== 0) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    held = true;
    feed(0, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!e.isPrimary) return;
    feed(1, e);
  });
  const release = (e) => {
    if (!e.isPrimary || !held) return;
    held = false;
    feed(2, e);
    // A phone plays full screen: asked once, at the end of the first touch.
    if (e.pointerType === 'touch' && !fullscreenAsked && !params.has('windowed') &&
        document.documentElement.requestFullscreen && !document.fullscreenElement) {
      fullscreenAsked = true;
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    }
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  const keyNames = {
    q: 'Q', Q: 'Q', e: 'E', E: 'E', p: 'P', P: 'P', Escape: 'Escape', ' ': 'Space',
    Enter: 'Return', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    1: '1', 2: '2',
  };
  // Held, these repeat as the desktop's do: the focus runs on across the controls.
  const repeating = new Set(['Up', 'Down', 'Left', 'Right', 'Tab', 'Shift+Tab']);
  window.addEventListener('keydown', (e) => {
    sound.unlock();
    if (!window.Module || !Module._mf_web_key) return;
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (e.repeat) return;
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
      return;
    }
    // Tab walks the game's controls, not the page's.
    const name = e.key === 'Tab' ? (e.shiftKey ? 'Shift+Tab' : 'Tab') : keyNames[e.key];
    if (!name) return;
    e.preventDefault();
    if (e.repeat && !repeating.has(name)) return;
    withText(name, (t) => Module._mf_web_key(t));
  });

  // --- a hidden tab: no frames, sound held, the game saved ---

  function setHidden(hidden) {
    if (!window.Module || !Module._mf_web_hidden || state.ended) return;
    if (hidden && held) {
      held = false;
      Module._mf_web_pointer(2, -1, -1);  // the gesture ends where nothing is
    }
    sound.hold(hidden);
    Module._mf_web_hidden(hidden ? 1 : 0);
    lastFrame = 0;
  }
  document.addEventListener('visibilitychange', () => setHidden(document.hidden));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('pageshow', () => setHidden(document.hidden));
  window.addEventListener('resize', () => painter.fit());

  // --- start: the save is this tab's alone, then the font and the game's files, then the program ---

  // The files the program reads as the desktop reads them beside its art (WebGame): the game's
  // numbers, and the catalogue of a language other than English. One that cannot be fetched is
  // left out: the defaults, or English.
  const shipped = [{ url: 'assets/tuning.json', path: '/assets/tuning.json' }];
  if (language !== 'en') {
    const catalogue = 'locale/' + language + '/LC_MESSAGES/mergefort.mo';
    shipped.push({ url: 'assets/' + catalogue, path: '/assets/' + catalogue });
  }
  let shippedFiles = [];
  function fetchShipped() {
    return Promise.all(shipped.map((file) => fetch(file.url)
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
      .then((bytes) => ({ path: file.path, bytes: new Uint8Array(bytes) }), (why) => {
        console.warn('mergefort: ' + file.url + ' could not be loaded (' + why.message + ')');
        return null;
      }))).then((files) => { shippedFiles = files; });
  }

  function start() {
    // A save the browser may not clear to make room (it may still ask the player first).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    window.Module = {
      canvas,
      mfPainter: painter,
      mfSound: sound,
      mfPage: page,
      print: (text) => console.log(text),
      // The engine's log: its error lines begin "error: ", the rest is information.
      printErr: (text) => (text.startsWith('error: ') ? console.error(text) : console.info(text)),
      onAbort: (what) => {
        state.error = String(what);
        show('The game stopped: ' + what);
      },
    };
    const font = new FontFace('MergefortSans', 'url(assets/DejaVuSans-Bold.ttf)', { weight: 'bold' });
    const fontReady = font.load().then((f) => document.fonts.add(f), () => {
      console.error('mergefort: the font could not be loaded; the browser\'s sans serif is used');
    });
    Promise.all([fontReady, fetchShipped()]).then(() => {
      const script = document.createElement('script');
      script.src = 'mergefort.js';
      document.body.appendChild(script);
    });
  }

  painter.fit();
  if (navigator.locks && navigator.locks.request) {
    // The lock is held as long as this tab lives; a second tab is told instead of sharing
    // (and corrupting) the save.
    navigator.locks.request('mergefort-save', { ifAvailable: true }, (lock) => {
      if (!lock) {
        state.error = 'another tab';
        show('Mergefort is already open in another tab. Close it there to play here.');
        return undefined;
      }
      start();
      return new Promise(() => {});
    });
  } else {
    start();
  }
})();
