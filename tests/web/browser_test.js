// The web build in a real browser: serves build-web/site/ on 127.0.0.1 as the README's server
// set-up does (pre-compressed files, cache headers) and drives headless Chromium through
// puppeteer-core, as a player on a phone would (touch taps on the canvas).
//   node tests/web/browser_test.js BUILD_DIR [--shot FILE] [--json FILE]
// Checks, as a phone player meets them:
//   - a first visit on a 1.6 Mbit/s, 150 ms network: the splash paints within 1 s and counts
//     the download, at most 1.0 MB comes over the wire, then Loading and Menu;
//   - the game reaches Menu in English, PLAY reaches Game, a turret bought by a touch and
//     dragged onto the use slot is in the store after a reload made offline (the service
//     worker), the install criteria (Chromium's installability check), the frame times at
//     DPR 3 on a CPU four times slower, early and at wave 30+ (wave30.png);
//   - a second tab is refused and takes over when the first closes, with Web Locks and with
//     the localStorage lease that stands in for them; a new version is told and taken; the
//     Menu says how saves are kept, and a save exported imports into a fresh browser;
//   - the Menu has no QUIT; Tab shows the focus ring and Return presses the focused PLAY;
//     Escape opens the pause, a gamepad's B closes it, a tab shown again comes back paused, a
//     gamepad (a synthetic Gamepad API) walks the focus and presses PLAY;
//   - a touch past the art of a small control on a 360-wide phone presses it;
//   - a browser without IndexedDB says progress is not kept; a phone held sideways is asked
//     to turn; zoom is not blocked;
//   - a German browser reads German and a changed assets/tuning.json reaches the game;
//   - ?lang=ru reads Russian, a Japanese browser Japanese, each letter of the Menu drawn from
//     the Latin cut or the language's own font, fetched for it alone; Korean chosen in the Menu
//     fetches its font and is kept over the browser's language; the Latin font has no CJK;
//   - prefers-reduced-motion: reduce turns reduced motion on in a save that has no say.
// Saves screenshots beside FILE (mid-wave; splash.png; the focused Menu, focus.png; the German
// wheel, wheel.png; nostore.png; the Japanese Menu, menu_ja.png; the Korean language choice,
// language_ko.png) and prints the figures measured in the page.
// Exits 0 when every check passes, 1 otherwise.
'use strict';

const childProcess = require('child_process');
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
  '.svg': 'image/svg+xml', '.woff2': 'font/woff2', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.mo': 'application/octet-stream',
};

// The site folder served as the README's server set-up says: the .br or .gz beside a file sent
// as it is when the browser takes it, content-hashed names kept a year, the rest revalidated.
// `served` counts the bytes sent; `changeWorker` makes sw.js differ (a new version deployed);
// `offline` answers nothing.
function serve(folder) {
  const counts = { bytes: 0, requests: 0, paths: [] };
  const server = http.createServer((req, res) => {
    if (server.offline) {
      req.socket.destroy();
      return;
    }
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, url === '/' ? 'index.html' : url);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory() ||
        /\.(gz|br)$/.test(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': /\.[0-9a-f]{12}\./.test(path.basename(file))
        ? 'public, max-age=31536000, immutable' : 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let body = fs.readFileSync(file);
    if (/\bbr\b/.test(accepts) && fs.existsSync(file + '.br')) {
      body = fs.readFileSync(file + '.br');
      headers['Content-Encoding'] = 'br';
    } else if (/\bgzip\b/.test(accepts) && fs.existsSync(file + '.gz')) {
      body = fs.readFileSync(file + '.gz');
      headers['Content-Encoding'] = 'gzip';
    }
    if (server.changeWorker && url === '/sw.js') {
      body = Buffer.concat([fs.readFileSync(file), Buffer.from('\n// a new version\n')]);
      delete headers['Content-Encoding'];
    }
    headers['Content-Length'] = body.length;
    counts.bytes += body.length;
    counts.requests += 1;
    counts.paths.push(url);
    res.writeHead(200, headers);
    res.end(body);
  });
  server.counts = counts;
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

// The letters a font file of the site has (its cmap, read by the fontTools that cut it).
function lettersOf(file) {
  const subsetter = childProcess.execSync('command -v pyftsubset', { encoding: 'utf8' }).trim();
  const python = (fs.readFileSync(subsetter, 'utf8').match(/^#!\s*(\S+)/) || [, 'python3'])[1];
  const out = childProcess.execFileSync(python, ['-c', 'import sys\nfrom fontTools.ttLib import TTFont\n' +
    'print("".join(chr(c) for c in TTFont(sys.argv[1]).getBestCmap()))', file],
    { encoding: 'utf8', env: { ...process.env, PYTHONIOENCODING: 'utf-8' } });
  return new Set(out.replace(/\n$/, ''));
}
// The site's file whose name starts `prefix` and ends `.woff2`, as a path served ('/font-ja.<hash>.woff2').
function fontFile(site, prefix) {
  const name = fs.readdirSync(site).find((f) => f.startsWith(prefix + '.') && f.endsWith('.woff2'));
  return name ? '/' + name : '';
}
// A language's own font file requested since `from` (an index into the server's paths).
const ownFontRequested = (server, from) => server.counts.paths.slice(from)
  .filter((p) => /^\/font-.+\.woff2$/.test(p) && !p.startsWith('/font-names.'));

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page of `context` on a phone, its errors collected into `errors`.
async function phonePage(context, errors, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport || phone);
  if (errors) {
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  }
  return page;
}

// A standard-layout gamepad the page reads through navigator.getGamepads(); the test presses
// its buttons with pressPad (one animation frame down, then up).
function fakeGamepad() {
  const pad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.testPad = pad;
  navigator.getGamepads = () => [pad];
}
async function pressPad(page, button) {
  await page.evaluate((b) => { window.testPad.buttons[b] = { pressed: true, value: 1 }; }, button);
  await new Promise((r) => setTimeout(r, 120));
  await page.evaluate((b) => { window.testPad.buttons[b] = { pressed: false, value: 0 }; }, button);
  await new Promise((r) => setTimeout(r, 120));
}
const kPadA = 0, kPadB = 1, kPadDown = 13;

// Makes the page's tab hidden (true) or shown (false), as a switch of tabs does.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Each letter of the texts `names` show on the page drawn from the page's fonts: the Latin cut,
// or the font of the page's language, which was fetched and loaded.
async function drawsEveryLetter(page, site, names, ownPrefix, what, withNames) {
  const texts = await page.evaluate((list) => list.map((n) => window.mergefort.textOf(n)), names);
  const letters = new Set([...texts.join('').replace(/<[^>]*>/g, '')].filter((c) => !/\s/.test(c)));
  const have = lettersOf(path.join(site, fontFile(site, 'font')));
  if (ownPrefix) for (const c of lettersOf(path.join(site, fontFile(site, ownPrefix)))) have.add(c);
  if (withNames) for (const c of lettersOf(path.join(site, fontFile(site, 'font-names')))) have.add(c);
  const missing = [...letters].filter((c) => !have.has(c));
  const loaded = await page.evaluate((text) => document.fonts.check('bold 40px MergefortSans, MergefortOwn, MergefortNames', text),
    texts.join(''));
  check(texts.every((t) => t.length > 0) && missing.length === 0 && loaded,
        what + ' draws every letter of its Menu from its fonts (' + texts.join(' / ') +
        (missing.length ? '; missing ' + missing.join('') : '') + ')');
}

// Russian by ?lang=, Japanese by the browser's languages, Korean chosen in the Menu and kept in
// the save over the browser's Japanese; each its own storage. Only the CJK pages fetch a font.
async function languagePages(browser, server, base, errors, result, shotBeside) {
  const site = path.join(build, 'site');
  const menuTexts = ['TitleText', 'PlayButton', 'LanguageButton'];
  const dialogTexts = ['LanguageTitle', 'LanguageCloseButton', 'Language_ja', 'Language_zh_CN', 'Language_ru'];
  result.latinFontBytes = fs.statSync(path.join(site, fontFile(site, 'font'))).size;
  for (const lang of ['ja', 'zh-CN', 'ko']) {
    result['fontBytes_' + lang] = fs.statSync(path.join(site, fontFile(site, 'font-' + lang))).size;
  }
  const cjk = [...lettersOf(path.join(site, fontFile(site, 'font')))].filter((c) => c.codePointAt(0) >= 0x2e80);
  check(cjk.length === 0, 'the Latin font (' + result.latinFontBytes + ' bytes) holds no CJK letters');

  const menuIn = async (context, url, before) => {
    const page = await phonePage(context, errors);
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(base + url, { waitUntil: 'load' });
    const menu = await waitFor(page, () => window.mergefort.scene === 'Menu', 15000);
    if (menu) await waitFor(page, () => window.mergefort.textOf('PlayButton') !== '', 3000);
    await new Promise((r) => setTimeout(r, 300));
    return menu ? page : null;
  };
  const japanese = () => Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'en-US'] });

  {
    const context = await browser.createBrowserContext();
    const from = server.counts.paths.length;
    const page = await menuIn(context, '?scene=Menu&windowed&lang=ru');
    check(page && (await page.evaluate(() => window.mergefort.language)) === 'ru', '?lang=ru chooses Russian');
    if (page) {
      await drawsEveryLetter(page, site, menuTexts, '', 'a Russian page');
      // Its language choice names Japanese, Chinese and Korean in their own letters.
      const at = await page.evaluate(() => window.mergefort.controlAt('LanguageButton'));
      if (at) await tap(page, at.x, at.y);
      const names = await waitFor(page, () => window.mergefort.fontsLoaded.includes('names'), 3000);
      await new Promise((r) => setTimeout(r, 600));
      check(names, 'a Russian page loads the languages\' names font');
      await drawsEveryLetter(page, site, dialogTexts.concat(['Language_ko']), '', 'the Russian language choice', true);
    }
    const own = ownFontRequested(server, from);
    check(own.length === 0, 'a Russian page fetches no other font (' + own.join(', ') + ')');
    await context.close();
  }
  {
    const context = await browser.createBrowserContext();
    const from = server.counts.paths.length;
    const page = await menuIn(context, '?scene=Menu&windowed', japanese);
    const state = page ? await page.evaluate(() => ({ language: window.mergefort.language,
      play: window.mergefort.textOf('PlayButton'), fonts: window.mergefort.fontsLoaded })) : {};
    const own = ownFontRequested(server, from);
    check(state.language === 'ja' && state.play === 'プレイ' && own.length === 1 && own[0].startsWith('/font-ja.'),
          'a Japanese browser reads Japanese (' + state.play + ') with its font fetched (' + own.join(', ') + ')');
    if (page) {
      await drawsEveryLetter(page, site, menuTexts, 'font-ja', 'a Japanese page');
      await page.screenshot({ path: shotBeside('menu_ja.png') });
      // Korean chosen in the Menu: its font comes, its texts draw, the choice is kept.
      const choose = async (name) => {
        const at = await page.evaluate((n) => window.mergefort.controlAt(n), name);
        if (at) await tap(page, at.x, at.y);
        await new Promise((r) => setTimeout(r, 600));
        return at !== null;
      };
      const chosen = await choose('LanguageButton') && await choose('Language_ko');
      const korean = chosen && await waitFor(page, () => window.mergefort.fontsLoaded.includes('ko') &&
        window.mergefort.textOf('PlayButton') === '플레이', 5000);
      check(korean, 'Korean chosen in the Menu fetches its font and reads Korean (' +
            (await page.evaluate(() => window.mergefort.textOf('PlayButton'))) + ')');
      if (korean) {
        await drawsEveryLetter(page, site, menuTexts, 'font-ko', 'Korean chosen in the Menu');
        await choose('LanguageButton');  // the Menu was built again in Korean, its dialog shut
        await drawsEveryLetter(page, site, dialogTexts, 'font-ko', 'the Korean language choice');
        await page.screenshot({ path: shotBeside('language_ko.png') });
        await choose('LanguageCloseButton');
      }
      await setHidden(page, true);  // saved and written out
      await new Promise((r) => setTimeout(r, 500));
      await page.close();
      const again = await menuIn(context, '?scene=Menu&windowed', japanese);
      const kept = again ? await again.evaluate(() => ({ language: window.mergefort.language,
        play: window.mergefort.textOf('PlayButton') })) : {};
      check(kept.language === 'ko' && kept.play === '플레이',
            'the chosen Korean is kept over the browser\'s Japanese (' + kept.language + ', ' + kept.play + ')');
    }
    await context.close();
  }
}

// The system's wish for less motion turns reduced motion on in a save that has no say yet.
async function reducedMotionPages(browser, base, errors) {
  const stored = async (reduce) => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, errors);
    if (reduce) {
      const cdp = await page.target().createCDPSession();
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
    }
    await page.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
    await waitFor(page, () => window.mergefort.scene === 'Menu', 15000);
    const value = await page.evaluate(() => window.mergefort.probe('reducedMotion'));
    await context.close();
    return value;
  };
  const reduced = await stored(true), plain = await stored(false);
  check(reduced === 1 && plain === -1, 'prefers-reduced-motion: reduce turns reduced motion on (' + reduced +
        '), without it the save has no say (' + plain + ')');
}

async function main() {
  const server = await serve(path.join(build, 'site'));
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mergefort-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--mute-audio'],
  });
  const result = {};
  const shotBeside = (name) => path.join(path.dirname(shotFile), name);
  const errors = [];
  try {
    // A first visit on a slow phone network: the splash at once, counting the download.
    {
      const context = await browser.createBrowserContext();
      const slowPage = await phonePage(context, errors);
      const cdp = await slowPage.target().createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
      });
      const sentBefore = server.counts.bytes;
      const began = Date.now();
      await slowPage.goto(base + '?seed=3&windowed', { waitUntil: 'domcontentloaded' });
      await waitFor(slowPage, () => window.mfLoading && window.mfLoading.received() > 0.3 * window.mfLoading.total, 15000);
      const splash = await slowPage.evaluate(() => ({
        paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
        label: document.querySelector('#splash .label').textContent,
        bar: document.querySelector('#splash .fill').style.width,
      }));
      await slowPage.screenshot({ path: shotBeside('splash.png') });
      result.throttledFirstPaintMs = Math.round(splash.paint);
      check(splash.paint > 0 && splash.paint < 1000 && /\d+ %/.test(splash.label) && parseFloat(splash.bar) > 0,
            'on 1.6 Mbit/s and 150 ms the splash paints ' + result.throttledFirstPaintMs +
            ' ms after navigation and counts the download (' + splash.label + ')');
      const drawn = await waitFor(slowPage, () => window.mergefort.frameGaps.length > 0, 20000);
      result.throttledGameMs = Date.now() - began;
      result.throttledBytes = server.counts.bytes - sentBefore;
      const menu = await waitFor(slowPage, () => window.mergefort.scene === 'Menu', 15000);
      result.throttledMenuMs = Date.now() - began;
      check(drawn && menu, 'the game draws ' + result.throttledGameMs + ' ms after navigation and reaches Menu at ' +
            result.throttledMenuMs + ' ms (the Loading scene holds 5 s)');
      const own = ownFontRequested(server, 0);
      check(own.length === 0, 'an English first visit fetches no other language\'s font (' + own.join(', ') + ')');
      check(result.throttledBytes <= 1.0e6, 'the first visit downloads ' + (result.throttledBytes / 1e6).toFixed(2) +
            ' MB compressed (at most 1.0 MB)');
      await context.close();
    }

    const page = await phonePage(browser, errors);

    // Loading, then Menu.
    const began = Date.now();
    await page.goto(base + '?seed=3&windowed', { waitUntil: 'load' });
    const drawn = await waitFor(page, () => window.mergefort.frameGaps.length > 0, 15000);
    result.firstFrameMs = Date.now() - began;
    check(drawn, 'the Loading scene is drawn (' + result.firstFrameMs + ' ms after navigation)');
    const menu = await waitFor(page, () => window.mergefort.scene === 'Menu', 15000);
    result.menuMs = Date.now() - began;
    check(menu, 'the game reaches Menu (' + result.menuMs + ' ms, the Loading scene holds 5 s)');
    // The scene's name comes as it loads; its first frame hides the control.
    const noQuit = await waitFor(page, () => window.mergefort.controlAt('QuitButton') === null, 2000);
    check(noQuit, 'the Menu offers no QUIT in a browser');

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
    await new Promise((r) => setTimeout(r, 6000));
    const stats = await page.evaluate(() => ({
      gaps: window.mergefort.frameGaps.slice(-240),
      program: window.mergefort.programMs.slice(-240),
      paint: window.mergefort.paintMs.slice(-240),
    }));
    result.frameGapP50 = percentile(stats.gaps, 50);
    result.frameGapP95 = percentile(stats.gaps, 95);
    result.workP50 = percentile(stats.program.map((v, i) => v + (stats.paint[i] || 0)), 50);
    result.workP95 = percentile(stats.program.map((v, i) => v + (stats.paint[i] || 0)), 95);
    console.log('frames mid-wave at DPR 3: gap p50 ' + result.frameGapP50.toFixed(2) + ' ms, p95 ' +
                result.frameGapP95.toFixed(2) + ' ms; work (program + painter) p50 ' +
                result.workP50.toFixed(2) + ' ms, p95 ' + result.workP95.toFixed(2) + ' ms');
    await page.screenshot({ path: shotFile });
    console.log('screenshot: ' + shotFile);

    // The same battle on a CPU four times slower, about a mid-range phone's: the page lowers
    // the backing store's detail while frames run long, then holds the pace.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await new Promise((r) => setTimeout(r, 7000));
    const slow = await page.evaluate(() => ({
      gaps: window.mergefort.frameGaps.slice(-150),
      program: window.mergefort.programMs.slice(-150),
      paint: window.mergefort.paintMs.slice(-150),
      resolution: window.mergefort.painter.resolution(),
    }));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const slowWork = slow.program.map((v, i) => v + (slow.paint[i] || 0));
    result.slowCpuGapP50 = percentile(slow.gaps, 50);
    result.slowCpuGapP95 = percentile(slow.gaps, 95);
    result.slowCpuWorkP50 = percentile(slowWork, 50);
    result.slowCpuWorkP95 = percentile(slowWork, 95);
    result.slowCpuBacking = slow.resolution;
    console.log('at DPR 3 on a 4x slower CPU: gap p50 ' + result.slowCpuGapP50.toFixed(2) + ' ms, p95 ' +
                result.slowCpuGapP95.toFixed(2) + ' ms; work p50 ' + result.slowCpuWorkP50.toFixed(2) +
                ' ms, p95 ' + result.slowCpuWorkP95.toFixed(2) + ' ms; backing store ' +
                slow.resolution.width + 'x' + slow.resolution.height + ' (detail ' + slow.resolution.detail + ')');
    // The aim is a p95 under 20 ms (printed); a shared, loaded machine's own stalls pass that at
    // any resolution, so the check is that the median pace is the display's (the full DPR 3
    // backing store gives about 43 ms there).
    check(result.slowCpuGapP50 <= 20,
          'at DPR 3 on a 4x slower CPU the game keeps the display\'s pace (gap p50 ' +
          result.slowCpuGapP50.toFixed(1) + ' ms, p95 ' + result.slowCpuGapP95.toFixed(1) + ' ms, aim under 20)');

    // Deep in the waves (wave 30, more and stronger enemies), the same slow CPU at DPR 3.
    await page.evaluate(() => { window.mergefort.setInt('CurrentWave', 30); });
    const tapOn = async (name) => {
      if (!(await waitFor(page, (n) => window.mergefort.controlAt(n) !== null, 3000, name))) return;
      const at = await page.evaluate((n) => window.mergefort.controlAt(n), name);
      await tap(page, at.x, at.y);
    };
    await tapOn('PauseButton');
    await tapOn('MenuButton');
    await waitFor(page, () => window.mergefort.scene === 'Menu', 5000);
    await tapOn('PlayButton');
    const deep = await waitFor(page, () => window.mergefort.scene === 'Game', 10000);
    // The count-down, then the wave comes in.
    await waitFor(page, () => /\d/.test(window.mergefort.textOf('WaveText')), 10000);
    await new Promise((r) => setTimeout(r, 2000));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await new Promise((r) => setTimeout(r, 4000));
    const deepStats = await page.evaluate(() => ({
      gaps: window.mergefort.frameGaps.slice(-150),
      wave: Number((window.mergefort.textOf('WaveText').match(/\d+/) || [0])[0]),
      resolution: window.mergefort.painter.resolution(),
    }));
    result.wave30Backing = deepStats.resolution;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    result.wave30SlowCpuGapP50 = percentile(deepStats.gaps, 50);
    result.wave30SlowCpuGapP95 = percentile(deepStats.gaps, 95);
    console.log('wave ' + deepStats.wave + ' at DPR 3 on a 4x slower CPU: gap p50 ' +
                result.wave30SlowCpuGapP50.toFixed(2) + ' ms, p95 ' + result.wave30SlowCpuGapP95.toFixed(2) +
                ' ms; backing store detail ' + deepStats.resolution.detail + (deepStats.resolution.light ? ', lighter tier' : ''));
    check(deep && deepStats.wave >= 30 && result.wave30SlowCpuGapP50 <= 20,
          'at wave ' + deepStats.wave + ' on a 4x slower CPU the game keeps the display\'s pace (gap p50 ' +
          result.wave30SlowCpuGapP50.toFixed(1) + ' ms, p95 ' + result.wave30SlowCpuGapP95.toFixed(1) + ' ms, aim under 20)');
    await page.screenshot({ path: shotBeside('wave30.png') });

    // Installable: the manifest, its icons and the service worker as Chromium judges them.
    const installable = await cdp.send('Page.getInstallabilityErrors');
    const why = installable.installabilityErrors.map((e) => e.errorId);
    check(why.length === 0, 'Chromium finds the page installable' + (why.length ? ': ' + why.join(', ') : ''));
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    const sizes = manifest.icons.map((i) => i.sizes + ' ' + i.purpose).join(', ');
    check(['fullscreen', 'standalone'].includes(manifest.display) && manifest.orientation === 'portrait' &&
          /192x192 any/.test(sizes) && /512x512 any/.test(sizes) && /512x512 maskable/.test(sizes),
          'the manifest plays ' + manifest.display + ', ' + manifest.orientation + ', icons ' + sizes);
    const worker = await waitFor(page, () => navigator.serviceWorker.controller !== null ||
      navigator.serviceWorker.ready.then(() => true), 10000);
    check(worker, 'the service worker is installed');

    // The purchase was saved (the game saves as it goes; hiding the tab saves too) and is
    // there after a reload with the server gone: the service worker plays it offline.
    await setHidden(page, true);
    await waitFor(page, () => !window.Module.mfPage.syncing, 3000);
    server.offline = true;
    await page.reload({ waitUntil: 'load' });
    const back = await waitFor(page, () => window.mergefort.scene === 'Loading' &&
      window.mergefort.frameGaps.length > 0, 15000);
    const slotsAfter = back ? await page.evaluate(() => window.mergefort.probe('turrets')) : -1;
    const firesAfter = back ? await page.evaluate(() => window.mergefort.probe('Slot_9')) : -1;
    check(back, 'with the server gone a reload plays offline (the service worker)');
    check(slotsBefore > 0 && slotsAfter >= slotsBefore && firesAfter >= 0,
          'the bought turret is in the store after the reload, in the use slot (' + slotsBefore +
          ' turrets before, ' + slotsAfter + ' after)');
    server.offline = false;
    // The save as a file the player keeps (the Menu's "Export save" downloads these bytes).
    const exported = back ? await page.evaluate(() => Array.from(window.mergefort.exportSave())) : [];
    const saveFile = path.join(profile, 'exported.sqlite3');
    fs.writeFileSync(saveFile, Buffer.from(exported));

    // A second tab does not share the save; it plays once the first one closes.
    const second = await phonePage(browser, errors);
    await second.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
    const refused = await waitFor(second, () => window.mergefort.error === 'another tab', 5000);
    check(refused, 'a second tab says the game is open in another tab');
    await page.close();
    const tookOver = await waitFor(second, () => window.mergefort.scene === 'Menu' && window.mergefort.error === '', 10000);
    check(tookOver, 'the refused tab plays once the first one closes');
    await second.close();

    // Straight to the Menu (as --scene Menu): the page, the program, the font and the saved
    // folder loaded and the Menu drawn. A synthetic gamepad is plugged in.
    const menuPage = await phonePage(browser, errors);
    await menuPage.evaluateOnNewDocument(fakeGamepad);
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
    const yellow = ([r, g, bl]) => r > 200 && g > 180 && bl < 120;
    const ringX = ringAt ? ringAt.x - 170 - 6.5 : 0, ringY = ringAt ? ringAt.y : 0;
    const unfocused = await pixelAt(menuPage, ringX, ringY);
    await menuPage.keyboard.press('Tab');
    await new Promise((r) => setTimeout(r, 200));
    const focused = await pixelAt(menuPage, ringX, ringY);
    await menuPage.screenshot({ path: shotBeside('focus.png') });
    check(!yellow(unfocused) && yellow(focused),
          'Tab draws the focus ring round PLAY (' + unfocused + ' before, ' + focused + ' after)');
    await menuPage.keyboard.press('Enter');
    check(await waitFor(menuPage, () => window.mergefort.scene === 'Game', 10000),
          'Return on the focused PLAY reaches Game');

    // No dead ends in the battle: Escape pauses (it does not end the program), the pad's B
    // resumes, and a tab shown again comes back paused.
    await new Promise((r) => setTimeout(r, 300));
    const pausedNow = () => window.mergefort.controlAt('ResumeButton') !== null;
    await menuPage.keyboard.press('Escape');
    const escapePaused = await waitFor(menuPage, pausedNow, 2000);
    check(escapePaused && !(await menuPage.evaluate(() => window.mergefort.ended)),
          'Escape in the battle opens the pause dialog');
    await pressPad(menuPage, kPadB);
    check(await waitFor(menuPage, () => window.mergefort.controlAt('ResumeButton') === null, 2000),
          'the gamepad\'s B closes the pause dialog');
    await setHidden(menuPage, true);
    await new Promise((r) => setTimeout(r, 200));
    await setHidden(menuPage, false);
    check(await waitFor(menuPage, pausedNow, 2000), 'a tab shown again comes back to a paused battle');
    await menuPage.close();

    // The gamepad alone, in the Menu: the D-pad shows the focus on PLAY, A presses it.
    const padPage = await phonePage(browser, errors);
    await padPage.evaluateOnNewDocument(fakeGamepad);
    await padPage.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
    await waitFor(padPage, () => window.mergefort.scene === 'Menu' && window.mergefort.frameGaps.length > 0, 15000);
    await new Promise((r) => setTimeout(r, 200));
    await pressPad(padPage, kPadDown);
    const padFocused = await pixelAt(padPage, ringX, ringY);
    check(yellow(padFocused), 'the gamepad\'s D-pad draws the focus ring round PLAY (' + padFocused + ')');
    await pressPad(padPage, kPadA);
    check(await waitFor(padPage, () => window.mergefort.scene === 'Game', 10000),
          'the gamepad\'s A on the focused PLAY reaches Game');

    // A new version on the server: the player is told, and a tap takes it whole.
    server.changeWorker = true;
    await padPage.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()));
    const told = await waitFor(padPage, () => window.mergefort.updateReady === true, 10000);
    check(told, 'a new version on the server is told ("' +
          (await padPage.evaluate(() => (document.querySelector('#notes .update') || {}).textContent)) + '")');
    if (told) {
      const reloaded = padPage.waitForNavigation({ waitUntil: 'load', timeout: 10000 }).then(() => true, () => false);
      await padPage.click('#notes .update');
      const took = (await reloaded) && await waitFor(padPage, () => window.mergefort && window.mergefort.scene !== '' &&
        navigator.serviceWorker.controller !== null, 10000);
      check(took, 'a tap on it reloads into the new version');
    }
    server.changeWorker = false;
    await padPage.close();

    // Without Web Locks (plain HTTP on a network address): a lease in localStorage keeps the
    // second tab out, and lets it in when the first closes.
    {
      const context = await browser.createBrowserContext();
      const noLocks = () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }); };
      const first = await phonePage(context, errors);
      await first.evaluateOnNewDocument(noLocks);
      await first.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
      const firstPlays = await waitFor(first, () => window.mergefort.scene === 'Menu', 15000);
      const other = await phonePage(context, errors);
      await other.evaluateOnNewDocument(noLocks);
      await other.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
      const leaseRefused = await waitFor(other, () => window.mergefort.error === 'another tab', 5000);
      check(firstPlays && leaseRefused, 'without Web Locks a second tab is refused (the lease)');
      await first.close();
      check(await waitFor(other, () => window.mergefort.scene === 'Menu', 10000),
            'without Web Locks the refused tab plays once the first one closes');
      await context.close();
    }

    // The exported save imported into a fresh browser: the Menu's foot says how saves are
    // kept, its "Import save" takes the file, and the page comes back with the turret.
    {
      const context = await browser.createBrowserContext();
      const fresh = await phonePage(context, errors);
      await fresh.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
      await waitFor(fresh, () => window.mergefort.scene === 'Menu' && window.mergefort.storage.persisted !== null, 15000);
      const kept = await fresh.evaluate(() => {
        const bar = document.getElementById('savebar');
        return getComputedStyle(bar).display !== 'none' ? bar.querySelector('.kept').textContent : '';
      });
      check(/^Saves: /.test(kept), 'the Menu shows how the browser keeps saves (' + kept + ')');
      const empty = await fresh.evaluate(() => window.mergefort.probe('turrets'));
      const header = Buffer.from(exported.slice(0, 15)).toString();
      const input = await fresh.$('#savebar input[type=file]');
      const reloaded = fresh.waitForNavigation({ waitUntil: 'load', timeout: 10000 }).then(() => true, () => false);
      await input.uploadFile(saveFile);
      const came = (await reloaded) && await waitFor(fresh, () => window.mergefort.scene === 'Menu', 15000);
      const imported = came ? await fresh.evaluate(() => window.mergefort.probe('turrets')) : -1;
      check(header === 'SQLite format 3' && empty === 0 && imported >= 1,
            'an exported save (' + exported.length + ' bytes, ' + header + ') imports into a fresh browser (' +
            empty + ' turrets before, ' + imported + ' after)');
      await context.close();
    }

    // A browser without IndexedDB: the game plays and says its progress is not kept.
    {
      const context = await browser.createBrowserContext();
      const bare = await phonePage(context, null);
      await bare.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
      });
      await bare.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
      const plays = await waitFor(bare, () => window.mergefort.scene === 'Menu', 15000);
      const said = await bare.evaluate(() => (document.querySelector('#notes .nostore') || {}).textContent || '');
      await bare.screenshot({ path: shotBeside('nostore.png') });
      check(plays && /progress is lost/.test(said), 'without IndexedDB the game plays and says so ("' + said + '")');
      await context.close();
    }

    // Finger-sized on a 360-wide phone: a touch 40 canvas pixels (20 CSS pixels) off the middle
    // of each small control, on both axes, past its art, still presses it.
    {
      const context = await browser.createBrowserContext();
      const small = await phonePage(context, errors, { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await small.goto(base + '?scene=Game&seed=3&windowed', { waitUntil: 'load' });
      await waitFor(small, () => window.mergefort.scene === 'Game' && window.mergefort.frameGaps.length > 10, 15000);
      await new Promise((r) => setTimeout(r, 500));
      const offTheArt = async (name, dx, dy) => {
        const at = await small.evaluate((n) => window.mergefort.controlAt(n), name);
        if (!at) return null;
        const x = at.x + dx, y = at.y + dy;
        await tap(small, x, y);
        return { x: Math.round(x), y: Math.round(y) };
      };
      // Each away from its neighbours (whose own art keeps its presses).
      for (const [control, dx, dy, opens] of [['PauseButton', 40, 40, 'ResumeButton'],
                                              ['SettingsButton', -40, 40, 'SettingsCloseButton']]) {
        const at = await offTheArt(control, dx, dy);
        const opened = await waitFor(small, (n) => window.mergefort.controlAt(n) !== null, 2000, opens);
        check(opened, 'a touch 20 CSS px off ' + control + '\'s middle on a 360-wide phone presses it (at ' +
              JSON.stringify(at) + ')');
        await small.keyboard.press('Escape');
        await waitFor(small, (n) => window.mergefort.controlAt(n) === null, 2000, opens);
      }
      await context.close();
    }

    // Sideways on a phone: a hint to turn it; zoom is not blocked.
    {
      const context = await browser.createBrowserContext();
      const side = await phonePage(context, errors, { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await side.goto(base + '?scene=Menu&windowed', { waitUntil: 'load' });
      const hint = await side.evaluate(() => {
        const turn = document.getElementById('turn');
        return getComputedStyle(turn).display !== 'none' ? turn.textContent : '';
      });
      check(/upright/.test(hint), 'a phone held sideways is asked to turn (' + hint + ')');
      const viewport = await side.evaluate(() => document.querySelector('meta[name=viewport]').content);
      check(!/user-scalable=no|maximum-scale/.test(viewport), 'zoom is not blocked (' + viewport + ')');
      await context.close();
    }

    // A German browser, on a host whose assets/tuning.json a designer changed: its own
    // storage, so a fresh save that starts with the file's balance.
    const german = await browser.createBrowserContext();
    const dePage = await phonePage(german, errors);
    await dePage.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
      Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de'] });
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
      await dePage.screenshot({ path: shotBeside('wheel.png') });
    }
    await german.close();

    await languagePages(browser, server, base, errors, result, shotBeside);
    await reducedMotionPages(browser, base, errors);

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
