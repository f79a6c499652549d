// The web build in a real browser: serves build-web/ on 127.0.0.1 and drives headless Chromium
// through puppeteer-core, as a player on a phone would (touch taps on the canvas).
//   node tests/web/browser_test.js BUILD_DIR [--shot FILE] [--json FILE]
// Checks: the game reaches Menu in English, PLAY reaches Game, a turret bought by a touch and
// dragged onto the use slot is in the store after a reload, a second tab is refused, Tab shows
// the focus ring and Return presses the focused PLAY, a German browser reads German and a
// changed assets/tuning.json reaches the game. Saves screenshots beside FILE (mid-wave; the
// focused Menu, focus.png; the German wheel, wheel.png) and prints frame times (p50/p95)
// measured in the page, and the time from navigation to the first frame and to Menu.
// Exits 0 when every check passes, 1 otherwise.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const build = path.resolve(process.argv[2] || 'build-web');
const argOf = (flag, fallback) => {
  const i = process.argv.indexOf(flag);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const shotFile = path.resolve(argOf('--shot', path.join(build, 'midwave.png')));
const jsonFile = argOf('--json', '');
const puppeteer = require(path.join(build, 'tools/node_modules/puppeteer-core'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.ttf': 'font/ttf', '.png': 'image/png',
};

// A static server of the build folder, as any web host would serve it.
function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, url === '/' ? 'index.html' : url);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

function percentile(values, p) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

// Waits until `predicate` (run in the page) is true; false after `ms`.
async function waitFor(page, predicate, ms, arg) {
  try {
    await page.waitForFunction(predicate, { timeout: ms, polling: 50 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

// Taps the canvas point (x, y) of the 720 × 1280 canvas with a synthetic touch.
async function tap(page, x, y) {
  const at = await page.evaluate((cx, cy) => window.mergefort.painter.toClient(cx, cy), x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The colour (r, g, b of 0..255) the canvas shows at canvas point (x, y).
async function pixelAt(page, x, y) {
  return page.evaluate((cx, cy) => {
    const canvas = document.getElementById('game');
    const at = window.mergefort.painter.toClient(cx, cy);
    const r = canvas.getBoundingClientRect();
    const k = canvas.width / r.width;
    const d = canvas.getContext('2d')
      .getImageData(Math.floor((at.x - r.left) * k), Math.floor((at.y - r.top) * k), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, x, y);
}

// Drags by touch from canvas point `a` to `b` in a few moves, as a finger does.
async function drag(page, a, b) {
  const client = (p) => page.evaluate((x, y) => window.mergefort.painter.toClient(x, y), p.x, p.y);
  const start = await client(a), end = await client(b);
  await page.touchscreen.touchStart(start.x, start.y);
  for (let k = 1; k <= 8; ++k) {
    await new Promise((r) => setTimeout(r, 20));
    await page.touchscreen.touchMove(start.x + (end.x - start.x) * k / 8, start.y + (end.y - start.y) * k / 8);
  }
  await new Promise((r) => setTimeout(r, 50));
  await page.touchscreen.touchEnd();
}

async function main() {
  const server = await serve(build);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mergefort-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--mute-audio'],
  });
  const result = {};
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

    // Loading, then Menu.
    const began = Date.now();
    await page.goto(base + '?seed=3&windowed', { waitUntil: 'load' });
    const drawn = await waitFor(page, () => window.mergefort.frameGaps.length > 0, 15000);
    result.firstFrameMs = Date.now() - began;
    check(drawn, 'the Loading scene is drawn (' + result.firstFrameMs + ' ms after navigation)');
    const menu = await waitFor(page, () => window.mergefort.scene === 'Menu', 15000);
    result.menuMs = Date.now() - began;
    check(menu, 'the game reaches Menu (' + result.menuMs + ' ms, the Loading scene holds 5 s)');

    // PLAY, touched where the scene puts it.
    const play = await page.evaluate(() => window.mergefort.controlAt('PlayButton'));
    const playText = await page.evaluate(() => window.mergefort.textOf('PlayButton'));
    check(play !== null && playText === 'PLAY', 'the PlayButton is on the canvas, in English (' +
          playText + ')');
    if (play) await tap(page, play.x, play.y);
    const game = await waitFor(page, () => window.mergefort.scene === 'Game', 10000);
    check(game, 'PLAY reaches Game');

    // Buy a turret by touch: a slot holds it, in the store.
    await new Promise((r) => setTimeout(r, 1500));
    const before = await page.evaluate(() => window.mergefort.probe('turrets'));
    const buy = await page.evaluate(() => window.mergefort.controlAt('BuyButton'));
    check(buy !== null, 'the BuyButton is on the canvas');
    if (buy) await tap(page, buy.x, buy.y);
    const bought = await waitFor(page, (n) => window.mergefort.probe('turrets') > n, 3000, before);
    const slotsBefore = await page.evaluate(() => window.mergefort.probe('turrets'));
    const sound = await page.evaluate(() => ({ state: window.mergefort.sound.state(), played: window.mergefort.sound.played() }));
    check(sound.state === 'running' && sound.played > 0,
          'the touches opened the sound and it plays (' + sound.state + ', ' + sound.played + ' sounds)');
    check(bought, 'a touch on BuyButton buys a turret (' + before + ' on the board, then ' +
          slotsBefore + ')');

    // Drag it by touch onto the use slot (board index 9, "SlotForUse").
    const from = await page.evaluate(() => {
      for (let i = 0; i < 9; ++i) if (window.mergefort.probe('Slot_' + i) >= 0) return i;
      return -1;
    });
    const a = from >= 0 ? await page.evaluate((n) => window.mergefort.controlAt(n), 'Slot' + from) : null;
    const b = await page.evaluate(() => window.mergefort.controlAt('SlotForUse'));
    if (a && b) await drag(page, a, b);
    const fires = await waitFor(page, () => window.mergefort.probe('Slot_9') >= 0, 3000);
    check(fires, 'a touch drag moves the turret from Slot' + from + ' onto the use slot');

    // Mid-wave: frame times over a few seconds of battle, and a picture.
    await new Promise((r) => setTimeout(r, 8000));
    const stats = await page.evaluate(() => ({
      gaps: window.mergefort.frameGaps.slice(-240),
      program: window.mergefort.programMs.slice(-240),
      paint: window.mergefort.paintMs.slice(-240),
    }));
    result.frameGapP50 = percentile(stats.gaps, 50);
    result.frameGapP95 = percentile(stats.gaps, 95);
    result.workP50 = percentile(stats.program.map((v, i) => v + (stats.paint[i] || 0)), 50);
    result.workP95 = percentile(stats.program.map((v, i) => v + (stats.paint[i] || 0)), 95);
    console.log('frames mid-wave: gap p50 ' + result.frameGapP50.toFixed(2) + ' ms, p95 ' +
                result.frameGapP95.toFixed(2) + ' ms; work (program + painter) p50 ' +
                result.workP50.toFixed(2) + ' ms, p95 ' + result.workP95.toFixed(2) + ' ms');
    await page.screenshot({ path: shotFile });
    console.log('screenshot: ' + shotFile);

    // The same battle on a CPU four times slower, about a mid-range phone's (reported only).
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await new Promise((r) => setTimeout(r, 4000));
    const slow = await page.evaluate(() => ({
      gaps: window.mergefort.frameGaps.slice(-180),
      program: window.mergefort.programMs.slice(-180),
      paint: window.mergefort.paintMs.slice(-180),
    }));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const slowWork = slow.program.map((v, i) => v + (slow.paint[i] || 0));
    result.slowCpuGapP50 = percentile(slow.gaps, 50);
    result.slowCpuGapP95 = percentile(slow.gaps, 95);
    result.slowCpuWorkP50 = percentile(slowWork, 50);
    result.slowCpuWorkP95 = percentile(slowWork, 95);
    console.log('on a 4x slower CPU: gap p50 ' + result.slowCpuGapP50.toFixed(2) + ' ms, p95 ' +
                result.slowCpuGapP95.toFixed(2) + ' ms; work p50 ' + result.slowCpuWorkP50.toFixed(2) +
                ' ms, p95 ' + result.slowCpuWorkP95.toFixed(2) + ' ms');

    // The purchase was saved (the game saves as it goes; hiding the tab saves too) and is
    // there after a reload.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, () => !window.Module.mfPage.syncing, 3000);
    await page.reload({ waitUntil: 'load' });
    const back = await waitFor(page, () => window.mergefort.scene === 'Loading', 15000);
    const slotsAfter = back ? await page.evaluate(() => window.mergefort.probe('turrets')) : -1;
    const firesAfter = back ? await page.evaluate(() => window.mergefort.probe('Slot_9')) : -1;
    check(slotsBefore > 0 && slotsAfter >= slotsBefore && firesAfter >= 0,
          'the bought turret is in the store after a reload, in the use slot (' + slotsBefore +
          ' turrets before, ' + slotsAfter + ' after)');

    // A second tab does not share the save.
    const second = await browser.newPage();
    await second.goto(base, { waitUntil: 'load' });
    const refused = await waitFor(second, () => window.mergefort.error === 'another tab', 5000);
    check(refused, 'a second tab says the game is open in another tab');
    await second.close();

    // Straight to the Menu (as --scene Menu): the page, the program, the font and the saved
    // folder loaded and the Menu drawn.
    await page.close();
    const menuPage = await browser.newPage();
    await menuPage.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const asked = Date.now();
    await menuPage.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
    const menuDrawn = await waitFor(menuPage, () => window.mergefort.scene === 'Menu' &&
                                    window.mergefort.frameGaps.length > 0, 15000);
    result.straightToMenuMs = Date.now() - asked;
    check(menuDrawn && result.straightToMenuMs < 3000,
          'the Menu is drawn ' + result.straightToMenuMs + ' ms after navigation (under 3 s)');


    // The keyboard alone: Tab shows the focus ring on PLAY (its bright ring lies 4 to 9 canvas
    // pixels outside the 340-pixel-wide button), Return presses it.
    const ringAt = await menuPage.evaluate(() => window.mergefort.controlAt('PlayButton'));
    const yellow = ([r, g, b]) => r > 200 && g > 180 && b < 120;
    const ringX = ringAt ? ringAt.x - 170 - 6.5 : 0, ringY = ringAt ? ringAt.y : 0;
    const unfocused = await pixelAt(menuPage, ringX, ringY);
    await menuPage.keyboard.press('Tab');
    await new Promise((r) => setTimeout(r, 200));
    const focused = await pixelAt(menuPage, ringX, ringY);
    await menuPage.screenshot({ path: path.join(path.dirname(shotFile), 'focus.png') });
    check(!yellow(unfocused) && yellow(focused),
          'Tab draws the focus ring round PLAY (' + unfocused + ' before, ' + focused + ' after)');
    await menuPage.keyboard.press('Enter');
    check(await waitFor(menuPage, () => window.mergefort.scene === 'Game', 10000),
          'Return on the focused PLAY reaches Game');
    await menuPage.close();

    // A German browser, on a host whose assets/tuning.json a designer changed: its own
    // storage, so a fresh save that starts with the file's balance.
    const german = await browser.createBrowserContext();
    const dePage = await german.newPage();
    await dePage.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    dePage.on('pageerror', (e) => errors.push(String(e)));
    dePage.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await dePage.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
    });
    await dePage.setRequestInterception(true);
    dePage.on('request', (request) => {
      if (!request.url().endsWith('/assets/tuning.json')) {
        request.continue();
        return;
      }
      request.respond({ status: 200, contentType: 'application/json',
                        body: JSON.stringify({ prices: { startingBalance: 777 } }) });
    });
    await dePage.goto(base + '?scene=Game&seed=3&windowed', { waitUntil: 'load' });
    const deGame = await waitFor(dePage, () => window.mergefort.scene === 'Game', 15000);
    // The scene's name changes as it loads; its labels are set by its first frame, which may
    // not have run yet (the coin label reads "0" until then, as in the desktop game).
    if (deGame) await waitFor(dePage, () => window.mergefort.textOf('CoinText') !== '0', 5000);
    const deTexts = deGame ? await dePage.evaluate(() => ({
      buy: window.mergefort.textOf('BuyButtonLabel'), coins: window.mergefort.textOf('CoinText'),
    })) : {};
    check(deTexts.buy === 'KAUFEN', 'a German browser reads the Buy button in German (' + deTexts.buy + ')');
    check(deTexts.coins === '777', 'the shipped tuning.json sets the starting coins (' + deTexts.coins + ')');
    // The prize wheel with its hub and pointer, for a look beside the desktop's (a picture only).
    const wheel = await dePage.evaluate(() => window.mergefort.controlAt('WheelButton'));
    if (wheel) {
      await tap(dePage, wheel.x, wheel.y);
      await new Promise((r) => setTimeout(r, 1000));
      await dePage.screenshot({ path: path.join(path.dirname(shotFile), 'wheel.png') });
    }
    await german.close();

    check(errors.length === 0, 'no errors in the page' + (errors.length ? ': ' + errors.join(' | ') : ''));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify(result, null, 2) + '\n');
  if (failures.length) {
    console.log(failures.length + ' check(s) failed');
    process.exit(1);
  }
  console.log('all browser checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
