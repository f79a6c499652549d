// The page around the game: it takes the save for this tab (one tab at a time, MergefortTabs),
// takes the font, the art and the program from the splash's loader (index.html), mounts the
// saved folder, and passes the primary pointer, keys, gamepads and the tab's visibility to the
// game. It tells the player, in notes that stay, when progress cannot be kept and when a new
// version is ready. window.mergefort tells a test or a curious player how the game runs: the
// scene, when each scene began, the saves written through to storage, the storage's answers
// and frame times.
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const message = document.getElementById('message');
  const splash = document.getElementById('splash');
  const notes = document.getElementById('notes');
  const loading = window.mfLoading;
  const params = new URLSearchParams(location.search);
  // DejaVu for Latin, Cyrillic and Greek; the chosen language's own font (MergefortOwn, Noto
  // Sans CJK) for the letters DejaVu has not.
  // MergefortNames has the CJK languages' own names (日本語, 한국어) for the language choice.
  const fontFamily = 'MergefortSans, MergefortOwn, MergefortNames, "DejaVu Sans", sans-serif';
  const painter = MergefortPainter(canvas, fontFamily);
  const sound = MergefortSound();
  const tabs = MergefortTabs();
  const gamepad = MergefortGamepad();
  const saveFile = MergefortSaveFile('/save/prefs.sqlite3');
  const kKeptFrames = 600;
  // The texts' language: ?lang=CODE chooses (as --lang); else the one chosen in the Menu and
  // kept in the save (read once it is mounted); else the first of the browser's languages that
  // has a catalogue here ("pt-BR" is pt_BR, "pt" the first Portuguese; English ends the search).
  const languages = loading.languages;
  const ownFonts = loading.fonts;  // language -> its own font's file
  const askedLanguage = params.get('lang') || '';
  function browserLanguage() {
    const tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    for (const tag of tags) {
      const parts = tag.split('-');
      const code = parts[0].toLowerCase();
      const region = (parts.slice(1).find((p) => /^[a-z]{2}$/i.test(p)) || '').toUpperCase();
      if (code === 'en') return 'en';
      if (region && languages.includes(code + '_' + region)) return code + '_' + region;
      if (languages.includes(code)) return code;
      // A language's one variant here: not Simplified Chinese for a reader of the Traditional.
      const traditional = code === 'zh' && (/^(TW|HK|MO)$/.test(region) || /-Hant/i.test(tag));
      const variant = languages.find((l) => l.split('_')[0] === code);
      if (variant && !traditional) return variant;
    }
    return 'en';
  }
  let language = askedLanguage || browserLanguage();

  const state = {
    scene: '',
    sceneStarted: {},  // scene name -> ms since the page began
    syncs: 0,          // saves written through to IndexedDB
    frameGaps: [],     // ms between the last frames drawn
    programMs: [],     // ms the program spent on each of them (engine frame + draw list)
    paintMs: [],       // ms the painter spent on each
    ended: false,
    error: '',
    notes: [],         // the lasting notes shown, by kind
    // What the browser's storage answered: IndexedDB there and read back, the save persistent.
    storage: { indexedDB: false, readBack: false, persisted: null, writeFailed: false },
    detail: 1,         // the backing store's detail (MergefortPainter.setDetail)
    light: false,      // the painter's lighter tier, after the last detail step
    language,
    fontsLoaded: [],   // the languages whose own font was loaded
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
  // Sets a store key's integer, as a save from elsewhere would have it (a test's wave 30).
  state.setInt = (what, value) => withText(what, (t) => Module._mf_web_set_int(t, value));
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
  function unshow() {
    message.style.display = 'none';
  }

  // A note that stays at the foot of the page, once per kind; `onTap` makes it a button.
  function note(kind, text, onTap) {
    if (state.notes.includes(kind)) return;
    state.notes.push(kind);
    const div = document.createElement('div');
    div.className = kind;
    div.textContent = text;
    if (onTap) div.addEventListener('click', onTap);
    notes.appendChild(div);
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
      showSaveBar(name === 'Menu');
    },
    quit() {
      state.ended = true;
      show('The game is saved. Reload the page to play again.');
    },
    frameDone(programMs) {
      const now = performance.now();
      if (lastFrame > 0) {
        keep(state.frameGaps, now - lastFrame);
        adapt(now - lastFrame);
      }
      lastFrame = now;
      keep(state.programMs, programMs);
      if (splash.parentNode) {
        splash.remove();
        // The service worker's install copies every file: after the first frame, not before it
        // on a phone with one free core.
        setTimeout(watchUpdates, 500);
        // The other catalogues, so the Menu's language choice offers them all.
        if (!params.get('scene')) setTimeout(() => fetchCatalogues().then(writeFiles), 500);
        setTimeout(loadNames, 500);
      }
      for (const key of gamepad.poll(now)) withText(key, (t) => Module._mf_web_key(t));
    },
    // A write of the save to IndexedDB failed: the game goes on, the player is told.
    syncFailed(error) {
      state.storage.writeFailed = true;
      note('failed', 'Your progress could not be saved in this browser (' + error +
           '). It is lost when the page closes.');
    },
    storeWorks: false,
    savesMounted(readBack) {
      state.storage.readBack = readBack;
      page.storeWorks = readBack;
      if (!readBack) {
        note('nostore', state.storage.indexedDB
          ? 'This browser refused to keep saved games (a private window?): your progress is lost when the page closes.'
          : 'This browser keeps no saved games (no IndexedDB): your progress is lost when the page closes.');
      }
      if (!askedLanguage) {
        const stored = Module.UTF8ToString(Module._mf_web_stored_language());
        if (languages.includes(stored)) language = stored;
      }
      state.language = language;
      // A start straight into a scene (?scene=) builds the Menu's language choice at once: it
      // waits for every catalogue. Else the Loading scene leaves time to fetch them after the
      // first frame, not in the way of the program's download.
      const others = params.get('scene') ? fetchCatalogues() : Promise.resolve([]);
      Promise.all([prepareLanguage(language), others]).then(([catalogue, more]) =>
        begin([...shippedFiles, catalogue, ...more]));
    },
    languageChanged(chosen) {
      state.language = chosen;
      if (!ownFonts[chosen]) return;
      fontPending = true;  // no frame is painted with boxes for its letters
      prepareLanguage(chosen).then(() => { fontPending = false; });
    },
  };

  function writeFiles(files) {
    for (const file of files) {
      if (!file) continue;
      Module.FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
      Module.FS.writeFile(file.path, file.bytes);
    }
  }

  // The game starts once the save is read back and its language's catalogue and font are here.
  function begin(files) {
    writeFiles(files);
    const seed = params.has('seed') ? Number(params.get('seed')) >>> 0 : (Date.now() >>> 0);
    // ?scene=Menu starts there, as the desktop's --scene does; else the Loading scene.
    const scene = params.get('scene') || '';
    const started = withText(scene, (s) => withText(language, (l) => Module._mf_web_start(seed, s, l)));
    if (started !== 0) {
      state.error = 'start';
      show('The game could not start: see the browser console.');
      return;
    }
    // A system that asks for less motion: reduced motion is on until the player says otherwise
    // (stored, so the settings dialog shows it on).
    if (window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches &&
        state.probe('reducedMotion') < 0) {
      state.setInt('reducedMotion', 1);
    }
  }

  // The painter's own time, measured around each draw.
  const draw = painter.draw;
  let fontPending = false;
  painter.draw = (list) => {
    if (fontPending) return;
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

  // --- a hidden tab: no frames, sound held, the game saved; it comes back paused ---

  function setHidden(hidden) {
    if (!window.Module || !Module._mf_web_hidden || state.ended) return;
    if (!hidden && !tabs.stillHeld()) {
      lost();
      return;
    }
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

  // --- frames that run long: the backing store a step coarser ---

  // Steps of the painter's detail; at the last the canvas has one pixel a CSS pixel, then the
  // painter's lighter tier. Five of a second's frames over 20 ms are a step down; it
  // never steps back up (a phone that could not hold the pace once would only stutter again).
  const kDetails = [1, 0.8, 0.65, 0.5];
  let counted = 0, slow = 0;
  function adapt(gap) {
    if (gap > 250) return;  // a stall (a tab switch, a collection), not the pace
    ++counted;
    if (gap > 20) ++slow;
    if (counted < 60) return;
    const at = kDetails.indexOf(state.detail);
    if (slow > 4 && at >= 0 && at < kDetails.length - 1) {
      state.detail = kDetails[at + 1];
      painter.setDetail(state.detail);
    } else if (slow > 4 && !state.light) {
      state.light = true;  // the last step: the painter's lighter tier
      painter.setLight(true);
    }
    counted = 0;
    slow = 0;
  }

  // --- start: the save is this tab's alone, then the font, the art, the game's files, the program ---

  // The files the program reads as the desktop reads them beside its art (WebGame): the game's
  // numbers, and the catalogue of a language other than English. One that cannot be fetched is
  // left out: the defaults, or English.
  function fetchFile(file) {
    return fetch(file.url)
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
      .then((bytes) => ({ path: file.path, bytes: new Uint8Array(bytes) }), (why) => {
        console.warn('mergefort: ' + file.url + ' could not be loaded (' + why.message + ')');
        return null;
      });
  }
  const shipped = [{ url: 'assets/tuning.json', path: '/assets/tuning.json' }];
  let shippedFiles = [];
  function fetchShipped() {
    return Promise.all(shipped.map(fetchFile)).then((files) => { shippedFiles = files; });
  }
  function catalogueOf(lang) {
    const catalogue = 'locale/' + lang + '/LC_MESSAGES/mergefort.mo';
    return { url: 'assets/' + catalogue, path: '/assets/' + catalogue };
  }
  // A language made ready: its catalogue fetched (null for English or one that failed), and
  // its own font, where it has one, loaded and in use as MergefortOwn (Japanese and Chinese
  // share letters drawn differently: one language's font at a time). Each fetched once.
  const prepared = {};  // language -> Promise of [catalogue file, its own FontFace or null]
  let ownFace = null;
  function prepareLanguage(lang) {
    if (!prepared[lang]) {
      const catalogue = lang === 'en' || !languages.includes(lang) ? Promise.resolve(null) : fetchFile(catalogueOf(lang));
      const font = !ownFonts[lang] ? Promise.resolve(null) : fetch(ownFonts[lang])
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
        .then((bytes) => new FontFace('MergefortOwn', bytes, { weight: 'bold' }).load())
        .then((face) => {
          state.fontsLoaded.push(lang);
          return face;
        }, (why) => {
          console.error('mergefort: the font for ' + lang + ' could not be loaded (' + why.message + ')');
          return null;
        });
      prepared[lang] = Promise.all([catalogue, font]);
    }
    return prepared[lang].then(([file, face]) => {
      if (face && face !== ownFace) {
        if (ownFace) document.fonts.delete(ownFace);
        ownFace = face;
        document.fonts.add(face);
        painter.forgetTexts();  // laid out with another font's widths
      }
      return file;
    });
  }
  function loadNames() {
    if (!ownFonts.names) return;
    fetch(ownFonts.names).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
      .then((bytes) => new FontFace('MergefortNames', bytes, { weight: 'bold' }).load())
      .then((face) => {
        document.fonts.add(face);
        state.fontsLoaded.push('names');
        painter.forgetTexts();
      }, (why) => console.error('mergefort: the languages\' names could not be loaded (' + why.message + ')'));
  }

  // Every other catalogue, to be written where the game looks for them (the Menu's language
  // choice offers those it finds).
  function fetchCatalogues() {
    const others = languages.filter((l) => l !== 'en' && l !== language);
    return Promise.all(others.map((l) => fetchFile(catalogueOf(l))));
  }

  // What the browser's storage offers: IndexedDB at all, and a save it will not clear to make
  // room (it may ask the player; a private window or a site not installed is often refused).
  function askStorage() {
    try {
      state.storage.indexedDB = !!window.indexedDB;
    } catch (e) {
      state.storage.indexedDB = false;
    }
    if (navigator.storage && navigator.storage.persist) {
      const answered = (granted) => {
        state.storage.persisted = granted;
        if (state.scene === 'Menu') showSaveBar(true);
      };
      navigator.storage.persist().then(answered, () => answered(false));
    } else {
      state.storage.persisted = false;
    }
  }

  function start() {
    askStorage();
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
    const fontReady = loading.font.then((bytes) => new FontFace('MergefortSans', bytes, { weight: 'bold' }).load())
      .then((f) => document.fonts.add(f), () => {
        console.error('mergefort: the font could not be loaded; the browser\'s sans serif is used');
      });
    // The art, all of it here before the start (no picture waits for the network later).
    const artReady = loading.art.then((bytes) => painter.useArt(JSON.parse(new TextDecoder().decode(bytes))));
    // The wasm compiled as it came in (the splash's loader).
    const compiled = loading.wasm;
    Module.instantiateWasm = (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((why) => Module.onAbort('the program could not start (' + why.message + ')'));
      return {};
    };
    // The likely language's catalogue and font from the first moment (the save may name another).
    prepareLanguage(language);
    Promise.all([loading.program, compiled, artReady, fontReady, fetchShipped()]).then(([program]) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([program], { type: 'text/javascript' }));
      document.body.appendChild(script);
    }, (why) => {
      state.error = 'download';
      show('The game could not be downloaded (' + why.message + '). Check the connection and reload the page.');
    });
  }

  // Another tab took the save over while this one slept: this one stops, unsaved.
  function lost() {
    state.ended = true;
    page.storeWorks = false;
    state.error = 'taken over';
    if (window.Module && Module._mf_web_stop) Module._mf_web_stop();
    show('Mergefort was opened in another tab, which plays your save now. Reload here to play here.');
  }

  // --- the Menu's foot: how the save is kept, and the save as a file ---

  const saveBar = document.getElementById('savebar');
  function keptText() {
    const s = state.storage;
    if (!s.readBack || s.writeFailed) return 'Saves: not kept in this browser.';
    if (s.persisted === true) return 'Saves: kept on this device.';
    return 'Saves: the browser may clear them when short of room.';
  }
  function showSaveBar(shown) {
    saveBar.querySelector('.kept').textContent = keptText();
    saveBar.style.display = shown ? 'flex' : 'none';
  }
  saveBar.querySelector('.export').addEventListener('click', () => {
    try {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([saveFile.exportBytes()], { type: 'application/vnd.sqlite3' }));
      link.download = 'mergefort-save.sqlite3';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    } catch (e) {
      note('export', 'The save could not be exported: ' + e.message + '.');
    }
  });
  const picker = saveBar.querySelector('.file');
  saveBar.querySelector('.import').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    const file = picker.files && picker.files[0];
    if (!file) return;
    file.arrayBuffer().then((bytes) => saveFile.importBytes(new Uint8Array(bytes)))
      .catch((e) => note('import', 'The save could not be imported: ' + e.message + '.'));
  });
  state.exportSave = () => saveFile.exportBytes();

  // --- a new version: fetched whole in the background, taken when the player taps ---

  function watchUpdates() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const tell = (registration) => {
      state.updateReady = true;
      note('update', 'A new version of Mergefort is ready. Tap here to play it (your game is kept).', () => {
        setHidden(true);  // saved and written out first
        const waiting = registration.waiting;
        const go = () => {
          if (Module.mfPage.syncing) {
            setTimeout(go, 50);
            return;
          }
          navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
          if (waiting) waiting.postMessage('update');
          else location.reload();
        };
        go();
      });
    };
    navigator.serviceWorker.register('sw.js').then((registration) => {
      if (registration.waiting && navigator.serviceWorker.controller) tell(registration);
      registration.addEventListener('updatefound', () => {
        const coming = registration.installing;
        if (!coming) return;
        coming.addEventListener('statechange', () => {
          if (coming.state === 'installed' && navigator.serviceWorker.controller) tell(registration);
        });
      });
    }, (why) => console.warn('mergefort: no offline play (' + why.message + ')'));
  }

  painter.fit();
  // A second tab is told instead of sharing (and corrupting) the save, and plays once the
  // first one closes.
  tabs.claim(() => {
    if (state.error === 'another tab') {
      state.error = '';
      unshow();
    }
    start();
  }, () => {
    state.error = 'another tab';
    show('Mergefort is already open in another tab. Close it there to play here.');
  }, lost);
})();
