// MergefortTabs: one tab plays a save at a time. SQLite's file locks do nothing in the browser's
// file system, so two tabs would both write the save and the last writer would win.
//
// Where the browser has Web Locks (a secure context: HTTPS or localhost) the tab holds the lock
// `mergefort-save` for as long as it lives. Elsewhere (plain HTTP on a network address) a lease
// in localStorage stands in: the tab that holds it renews it every second and lets go of it as
// the page goes; a lease not renewed for kLeaseMs has lapsed. A tab that finds its lease taken
// over (its timers were held back while hidden) stops at once and says why.
//
// claim(onGranted, onRefused, onLost): onGranted runs once the save is this tab's, at once or
// after waiting; onRefused runs first when another tab holds it (this tab then waits and takes
// over when that one closes); onLost when a lease was lost to another tab.
'use strict';

function MergefortTabs() {
  const kLock = 'mergefort-save';
  const kLease = 'mergefort-save-lease';
  const kLeaseMs = 3000;
  const me = Math.random().toString(36).slice(2) + Date.now().toString(36);
  let mode = 'none';

  function withLocks(onGranted, onRefused) {
    mode = 'locks';
    navigator.locks.request(kLock, { ifAvailable: true }, (lock) => {
      if (lock) {
        onGranted();
        return new Promise(() => {});  // held while the page lives
      }
      onRefused();
      navigator.locks.request(kLock, () => {
        onGranted();
        return new Promise(() => {});
      });
      return undefined;
    });
  }

  function readLease() {
    try {
      return JSON.parse(localStorage.getItem(kLease) || 'null');
    } catch (e) {
      return null;
    }
  }
  function writeLease() {
    localStorage.setItem(kLease, JSON.stringify({ tab: me, until: Date.now() + kLeaseMs }));
  }
  function tryLease() {
    const lease = readLease();
    if (lease && lease.tab !== me && lease.until > Date.now()) return false;
    writeLease();
    const after = readLease();
    return !!after && after.tab === me;
  }

  function withLease(onGranted, onRefused, onLost) {
    mode = 'lease';
    let held = false, waiting = null;
    const hold = () => {
      held = true;
      if (waiting) clearInterval(waiting);
      window.removeEventListener('storage', retry);
      const renew = setInterval(() => {
        const lease = readLease();
        if (lease && lease.tab !== me && lease.until > Date.now()) {
          clearInterval(renew);
          held = false;
          onLost();
          return;
        }
        writeLease();
      }, 1000);
      window.addEventListener('pagehide', () => {
        const lease = readLease();
        if (held && lease && lease.tab === me) localStorage.removeItem(kLease);
      });
      onGranted();
    };
    const retry = () => {
      if (!held && tryLease()) hold();
    };
    if (tryLease()) {
      hold();
      return;
    }
    onRefused();
    window.addEventListener('storage', retry);
    waiting = setInterval(retry, 1000);
  }

  // Whether this tab still holds the save (a hidden tab's lease may have lapsed meanwhile).
  function stillHeld() {
    if (mode !== 'lease') return true;
    const lease = readLease();
    return !lease || lease.tab === me || lease.until <= Date.now();
  }

  function claim(onGranted, onRefused, onLost) {
    if (navigator.locks && navigator.locks.request) {
      withLocks(onGranted, onRefused);
      return;
    }
    try {
      localStorage.getItem(kLease);
    } catch (e) {
      // No lock and no storage to lease in: nothing can keep a second tab out.
      console.warn('mergefort: this browser offers no way to keep a second tab off the save');
      mode = 'none';
      onGranted();
      return;
    }
    withLease(onGranted, onRefused, onLost);
  }

  return { claim, stillHeld, mode: () => mode };
}
