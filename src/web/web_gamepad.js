// MergefortGamepad: the Gamepad API read once an animation frame, as the desktop reads its pads:
// any pad in the standard layout drives the same keys. The D-pad and the left stick are the
// arrows, A is Return, B is Back (closes what Escape closes, never quits), Start is P, the
// shoulder buttons are Shift+Tab and Tab. The stick points a way once past half its travel
// along one axis and lets go under a third; a way held repeats after 0.4 s, then every 0.12 s.
// poll(nowMs) returns the key names pressed since the last poll.
'use strict';

function MergefortGamepad() {
  const kRepeatDelay = 400, kRepeatEvery = 120;
  const buttons = { 0: 'Return', 1: 'Back', 9: 'P', 4: 'Shift+Tab', 5: 'Tab' };
  const ways = { 12: 'Up', 13: 'Down', 14: 'Left', 15: 'Right' };
  const down = new Map();  // pad index -> Set of button numbers held
  let way = '', wayFrom = 0, nextRepeat = 0, stickWay = '';

  function stick(pad) {
    const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    const along = Math.abs(x) >= Math.abs(y) ? (x < 0 ? 'Left' : 'Right') : (y < 0 ? 'Up' : 'Down');
    const travel = Math.max(Math.abs(x), Math.abs(y));
    if (travel >= 0.5) return along;
    return stickWay && travel >= 1 / 3 ? stickWay : '';
  }

  function poll(nowMs) {
    const keys = [];
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let heldWay = '';
    let anyStick = '';
    for (const pad of pads) {
      if (!pad || !pad.connected) continue;
      const before = down.get(pad.index) || new Set();
      const now = new Set();
      pad.buttons.forEach((b, i) => { if (b && b.pressed) now.add(i); });
      for (const i of now) {
        if (before.has(i)) continue;
        if (buttons[i]) keys.push(buttons[i]);
        if (ways[i]) {
          keys.push(ways[i]);
          way = ways[i];
          wayFrom = nowMs;
          nextRepeat = nowMs + kRepeatDelay;
        }
      }
      for (const i of now) if (ways[i] && ways[i] === way) heldWay = way;
      down.set(pad.index, now);
      const s = stick(pad);
      if (s) anyStick = s;
    }
    if (anyStick !== stickWay) {
      stickWay = anyStick;
      if (anyStick) {
        keys.push(anyStick);  // the stick takes over from a held D-pad
        way = anyStick;
        wayFrom = nowMs;
        nextRepeat = nowMs + kRepeatDelay;
      }
    }
    if (stickWay) heldWay = stickWay;
    if (!heldWay) {
      way = '';
    } else if (heldWay === way && nowMs >= nextRepeat && wayFrom > 0) {
      keys.push(way);
      nextRepeat += kRepeatEvery;
      if (nextRepeat < nowMs) nextRepeat = nowMs + kRepeatEvery;
    }
    return keys;
  }

  return { poll };
}
