// MergefortSaveFile: the save as a file the player keeps. The save is the store's SQLite file,
// the same as the desktop's prefs.sqlite3, so either one imports here.
//   exportBytes(): the store's file, saved up to this moment (Uint8Array);
//   importBytes(bytes): checks it is an SQLite database, stops the game without another save,
//     puts it in place of the store's file, writes it out to IndexedDB and reloads the page,
//     which opens it as any start does (a file the store cannot read is set aside there, as on
//     the desktop). Rejects with the reason, the game untouched, when it is not a database.
'use strict';

function MergefortSaveFile(savePath) {
  const kHeader = 'SQLite format 3\u0000';

  function exportBytes() {
    if (!window.Module || !Module._mf_web_save) throw new Error('the game has not started');
    if (!Module._mf_web_save()) throw new Error('the game could not save');
    return Module.FS.readFile(savePath);
  }

  function isDatabase(bytes) {
    if (bytes.length < 100) return false;
    for (let i = 0; i < kHeader.length; ++i) if (bytes[i] !== kHeader.charCodeAt(i)) return false;
    return true;
  }

  function importBytes(bytes, beforeReload) {
    return new Promise((resolve, reject) => {
      if (!isDatabase(bytes)) {
        reject(new Error('this file is not a Mergefort save'));
        return;
      }
      if (!window.Module || !Module._mf_web_stop) {
        reject(new Error('the game has not started'));
        return;
      }
      if (!Module.mfPage.storeWorks) {
        reject(new Error('this browser keeps no saved games'));
        return;
      }
      Module._mf_web_stop();
      Module.mfPage.storeWorks = false;  // the stopped game writes nothing more
      const folder = savePath.slice(0, savePath.lastIndexOf('/'));
      for (const name of Module.FS.readdir(folder)) {
        if (name.startsWith('prefs.sqlite3-')) Module.FS.unlink(folder + '/' + name);  // its journal
      }
      Module.FS.writeFile(savePath, bytes);
      Module.FS.syncfs(false, (error) => {
        if (error) {
          reject(new Error('the browser would not store it (' + error + ')'));
          return;
        }
        if (beforeReload) beforeReload();
        resolve();
        location.reload();
      });
    });
  }

  return { exportBytes, importBytes, isDatabase };
}
