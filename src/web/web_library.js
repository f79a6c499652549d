// The program's calls into the page (see browser.hpp). Each forwards to the page's objects:
// Module.mfPainter (web_painter.js), Module.mfSound (web_sound.js) and Module.mfPage
// (mergefort_page.js), and to Emscripten's file system for the saved folder.
mergeInto(LibraryManager.library, {
  mf_js_draw: function (data, count) {
    Module.mfPainter.draw(HEAPF32.subarray(data >> 2, (data >> 2) + count));
  },
  mf_js_define_string: function (id, text) {
    Module.mfPainter.define(id, UTF8ToString(text));
  },
  mf_js_forget_strings: function () {
    Module.mfPainter.forget();
  },
  mf_js_sound_clip: function (clip, samples, count, rate) {
    // A copy: the program's memory may move when it grows.
    Module.mfSound.clip(clip, HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
  },
  mf_js_sound_one_shot: function (clip, volume) {
    Module.mfSound.oneShot(clip, volume);
  },
  mf_js_sound_start: function (voice, clip, volume, loop) {
    Module.mfSound.start(voice, clip, volume, loop !== 0);
  },
  mf_js_sound_stop: function (voice) {
    Module.mfSound.stop(voice);
  },
  mf_js_sound_volume: function (voice, volume) {
    Module.mfSound.volume(voice, volume);
  },
  mf_js_scene_changed: function (name) {
    Module.mfPage.sceneChanged(UTF8ToString(name));
  },
  mf_js_language_changed: function (language) {
    Module.mfPage.languageChanged(UTF8ToString(language));
  },
  mf_js_quit: function () {
    Module.mfPage.quit();
  },
  mf_js_frame_done: function (programMs) {
    Module.mfPage.frameDone(programMs);
  },

  // The saved folder: IndexedDB under Emscripten's file system. It is read back once before
  // the game starts; after that each sync writes it out, one at a time, the last asked for
  // always run.
  mf_js_mount_saves__deps: ['$FS', '$IDBFS'],
  mf_js_mount_saves: function (path) {
    var folder = UTF8ToString(path);
    FS.mkdir(folder);
    // Without IndexedDB (or where it throws, as in some private windows) the folder stays in
    // memory: the game plays, and the page tells the player nothing will be kept.
    try {
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, function (error) {
        if (error) Module.printErr('mergefort: the saved game could not be read back: ' + error);
        Module.mfPage.savesMounted(!error);
      });
    } catch (error) {
      Module.printErr('mergefort: the saved game could not be read back: ' + error);
      Module.mfPage.savesMounted(false);
    }
  },
  mf_js_store_sync__deps: ['$FS'],
  mf_js_store_sync: function () {
    var page = Module.mfPage;
    if (!page.storeWorks) return;  // nothing was read back, nothing can be written
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    var run = function () {
      FS.syncfs(false, function (error) {
        if (error) {
          Module.printErr('mergefort: the game could not be written to storage: ' + error);
          page.syncFailed(String(error));
        } else {
          page.syncs++;
        }
        if (page.syncAgain) {
          page.syncAgain = false;
          run();
        } else {
          page.syncing = false;
        }
      });
    };
    run();
  },
});
