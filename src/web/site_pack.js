// Packs the browser build into the site a web host serves, and nothing else of the build tree:
//   index.html            the page, its splash and loader inline (revalidated on every visit)
//   sw.js                 the service worker, naming this version's files (revalidated)
//   manifest.webmanifest  what an install needs (revalidated)
//   *.<hash>.*            the program, its wasm, the page's scripts, the art in one bundle, the
//                         fonts cut to the letters the game writes (the Latin one, and one for
//                         each of ja, zh_CN, ko, fetched only for it), the icons: named by their
//                         content, so they may be kept for a year and old and new never mix
//   assets/tuning.json, assets/locale/…  the game's numbers and catalogues under their own
//                         names, so a designer may change them on the server (revalidated)
// Every text file also gets a .gz and a .br beside it for a server that sends them as they are.
// Usage: node site_pack.js BUILD_DIR SOURCE_ROOT FONT   (the CJK fonts are found with fc-list)
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [build, root, font] = process.argv.slice(2).map((p) => path.resolve(p));
const site = path.join(build, 'site');
const web = path.join(root, 'src/web');
const assets = path.join(root, 'assets');

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const hashed = {};  // role -> { url, size }
// Writes `bytes` as name.<hash>.ext and remembers it under `role`.
function putHashed(role, name, bytes) {
  const ext = path.extname(name);
  const url = path.basename(name, ext) + '.' + hashOf(bytes) + ext;
  fs.writeFileSync(path.join(site, url), bytes);
  hashed[role] = { url, size: bytes.length };
  return url;
}
function run(command, args) {
  const done = childProcess.spawnSync(command, args, { encoding: 'utf8' });
  if (done.status !== 0) {
    console.error('site_pack: ' + command + ' failed: ' + (done.stderr || done.error));
    process.exit(1);
  }
}

// The program and its wasm.
putHashed('program', 'mergefort.js', fs.readFileSync(path.join(build, 'mergefort.js')));
putHashed('wasm', 'mergefort.wasm', fs.readFileSync(path.join(build, 'mergefort.wasm')));

// The page's scripts as one.
const scripts = ['web_text.js', 'web_painter.js', 'web_sound.js', 'web_tabs.js', 'web_gamepad.js',
  'web_save_file.js', 'mergefort_page.js'];
putHashed('page', 'page.js', Buffer.concat(scripts.map((s) => fs.readFileSync(path.join(web, s)))));

// The art: every picture in one bundle, fetched before the game starts (no sprite pops in).
const art = {};
for (const file of fs.readdirSync(assets).filter((f) => f.endsWith('.svg')).sort()) {
  art[path.basename(file, '.svg')] = fs.readFileSync(path.join(assets, file), 'utf8');
}
putHashed('art', 'art.json', Buffer.from(JSON.stringify(art)));

// The Latin font, cut to every letter the game's sources and the catalogues of the languages it
// draws hold (and all of printable ASCII and Latin-1, for numbers and names), as WOFF2: Latin,
// Cyrillic, Turkish and Polish are DejaVu's. The languages DejaVu cannot write get a font of
// their own (below), fetched only when one of them is chosen.
const kOwnFont = { ja: 'JP', zh_CN: 'SC', ko: 'KR' };  // language -> Noto Sans CJK face
const letters = new Set();
for (let c = 0x20; c < 0x7f; ++c) letters.add(String.fromCharCode(c));
for (let c = 0xa0; c <= 0xff; ++c) letters.add(String.fromCharCode(c));
function collect(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const at = path.join(folder, entry.name);
    if (entry.isDirectory()) collect(at);
    else if (/\.(cpp|hpp|po|json)$/.test(entry.name) && !(path.basename(entry.name, '.po') in kOwnFont)) {
      for (const c of fs.readFileSync(at, 'utf8')) if (c.codePointAt(0) >= 0x20) letters.add(c);
    }
  }
}
collect(path.join(root, 'src'));
collect(path.join(root, 'po'));
collect(assets);
const lettersFile = path.join(build, 'font_letters.txt');
fs.writeFileSync(lettersFile, [...letters].join(''));
const cut = path.join(build, 'font.woff2');
run('pyftsubset', [font, '--text-file=' + lettersFile, '--flavor=woff2', '--layout-features=*',
  '--output-file=' + cut]);
putHashed('font', 'font.woff2', fs.readFileSync(cut));
// Every letter of the Latin languages' catalogues must be in the cut: a missing one would draw
// as the browser's fallback or a box.
{
  // The Python that runs pyftsubset has fontTools (Debian's, not another on the PATH).
  const subsetter = childProcess.spawnSync('sh', ['-c', 'command -v pyftsubset'], { encoding: 'utf8' }).stdout.trim();
  const python = (fs.readFileSync(subsetter, 'utf8').match(/^#!\s*(\S+)/) || [, 'python3'])[1];
  const covered = childProcess.spawnSync(python, ['-c',
    'import sys\nfrom fontTools.ttLib import TTFont\n' +
    'print("".join(chr(c) for c in TTFont(sys.argv[1]).getBestCmap()))', cut],
    { encoding: 'utf8', env: { ...process.env, PYTHONIOENCODING: 'utf-8' } });
  if (covered.status !== 0) {
    console.error('site_pack: the cut font could not be read: ' + covered.stderr);
    process.exit(1);
  }
  {
    const cmap = new Set(covered.stdout.replace(/\n$/, ''));
    for (const file of fs.readdirSync(path.join(root, 'po')).filter((f) => f.endsWith('.po'))) {
      if (path.basename(file, '.po') in kOwnFont) continue;
      const missing = [...new Set(fs.readFileSync(path.join(root, 'po', file), 'utf8'))]
        .filter((c) => c.codePointAt(0) > 0x20 && !cmap.has(c) && !/\s/.test(c));
      if (missing.length) {
        console.error('site_pack: the font has no ' + missing.join('') + ' of po/' + file);
        process.exit(1);
      }
    }
  }
}

// The fonts of the languages DejaVu cannot write: Noto Sans CJK Bold's face for the language,
// cut to the letters of its catalogue, of printable ASCII and of the languages' own names, one
// file a language.
const ownFonts = {};  // language -> hashed url
{
  const listed = childProcess.spawnSync('fc-list', ['-f', '%{file}|%{index}|%{family}|%{style}\n'],
    { encoding: 'utf8' }).stdout || '';
  // The CJK letters of the languages' own names, as the Menu's language choice writes them.
  const cjkNames = [...new Set(fs.readFileSync(path.join(root, 'src/shell/language_choice.cpp'), 'utf8'))]
    .filter((c) => c.codePointAt(0) >= 0x2e80);
  // Noto Sans CJK Bold's `face` (JP, SC, KR) cut to `text` as WOFF2, under `role`.
  const cutFace = (face, text, role, name) => {
    const line = listed.split('\n').find((l) => {
      const [file, , family, style] = l.split('|');
      return /NotoSansCJK-Bold\.tt[co]$/.test(file || '') && family.split(',').includes('Noto Sans CJK ' + face) &&
        /Bold/.test(style || '');
    });
    if (!line) {
      console.error('site_pack: no Noto Sans CJK ' + face + ' Bold (install fonts-noto-cjk)');
      process.exit(1);
    }
    const [file, index] = line.split('|');
    const textFile = path.join(build, 'font_letters_' + role + '.txt');
    fs.writeFileSync(textFile, text);
    const out = path.join(build, role + '.woff2');
    run('pyftsubset', [file, '--font-number=' + index, '--text-file=' + textFile, '--flavor=woff2',
      '--layout-features=*', '--output-file=' + out]);
    return putHashed(role, name, fs.readFileSync(out));
  };
  for (const [lang, face] of Object.entries(kOwnFont)) {
    const po = path.join(root, 'po', lang + '.po');
    if (!fs.existsSync(po)) continue;
    const own = new Set();
    for (let c = 0x20; c < 0x7f; ++c) own.add(String.fromCharCode(c));
    for (const c of fs.readFileSync(po, 'utf8')) if (c.codePointAt(0) >= 0x20) own.add(c);
    // The languages' own names in the Menu's choice (日本語, 한국어, ...): every face has them all.
    for (const c of cjkNames) own.add(c);
    ownFonts[lang] = cutFace(face, [...own].join(''), 'font_' + lang, 'font-' + lang.replace('_', '-') + '.woff2');
  }
  // The CJK languages' own names alone (a few KB), for the Menu's language choice on a page in
  // any language: fetched after the first frame, kept by the service worker with the rest.
  if (cjkNames.length) ownFonts.names = cutFace('JP', cjkNames.join(''), 'fontNames', 'font-names.woff2');
}

// The icons: the game's icon at 192 and 512, and a maskable one on a full background with the
// picture inside the middle 60 % (the safe circle any mask keeps).
const iconSvg = fs.readFileSync(path.join(assets, 'icon.svg'), 'utf8');
putHashed('iconSvg', 'icon.svg', Buffer.from(iconSvg));
const background = '#1b2440';
function png(svgFile, size) {
  const out = path.join(build, 'icon_' + size + '.png');
  run('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', out, svgFile]);
  return fs.readFileSync(out);
}
putHashed('icon192', 'icon-192.png', png(path.join(assets, 'icon.svg'), 192));
putHashed('icon512', 'icon-512.png', png(path.join(assets, 'icon.svg'), 512));
const viewBox = (iconSvg.match(/viewBox="([^"]+)"/) || [, '0 0 128 128'])[1];
const inner = iconSvg.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
const maskableSvg = path.join(build, 'icon_maskable.svg');
fs.writeFileSync(maskableSvg, '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" ' +
  'viewBox="0 0 512 512"><rect width="512" height="512" fill="' + background + '"/>' +
  '<svg x="102.4" y="102.4" width="307.2" height="307.2" viewBox="' + viewBox + '">' + inner +
  '</svg></svg>');
putHashed('iconMaskable', 'icon-maskable.png', png(maskableSvg, 512));

// The game's numbers and catalogues under their own names.
const shipped = ['assets/tuning.json'];
fs.mkdirSync(path.join(site, 'assets'), { recursive: true });
fs.copyFileSync(path.join(assets, 'tuning.json'), path.join(site, 'assets/tuning.json'));
const locale = path.join(build, 'assets/locale');
if (fs.existsSync(locale)) {
  for (const lang of fs.readdirSync(locale).sort()) {
    const mo = 'assets/locale/' + lang + '/LC_MESSAGES/mergefort.mo';
    fs.mkdirSync(path.dirname(path.join(site, mo)), { recursive: true });
    fs.copyFileSync(path.join(build, mo), path.join(site, mo));
    shipped.push(mo);
  }
}

// The languages the page may choose: English and every catalogue shipped.
const languages = ['en', ...shipped.filter((f) => f.includes('/locale/')).map((f) => f.split('/')[2])];

// The manifest.
const manifest = {
  name: 'Mergefort',
  short_name: 'Mergefort',
  description: 'Merge turrets on a board of ten slots and hold back the waves.',
  id: './',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: background,
  icons: [
    { src: hashed.icon192.url, sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: hashed.icon512.url, sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: hashed.iconMaskable.url, sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The page: its placeholders filled with this version's names and sizes.
const load = {};
for (const role of ['program', 'wasm', 'art', 'font']) load[role] = hashed[role];
let html = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
// The version covers every file the worker keeps: the hashed ones by name, the others by their
// bytes (a change to the page alone is a new version too).
const version = hashOf(Buffer.from(JSON.stringify(hashed) + html +
  fs.readFileSync(path.join(web, 'service_worker.js'), 'utf8') + JSON.stringify(manifest) +
  shipped.map((f) => hashOf(fs.readFileSync(path.join(site, f)))).join()));
const fill = {
  '@LOAD@': JSON.stringify(load),
  '@PAGE@': hashed.page.url,
  '@ICON@': hashed.iconSvg.url,
  '@ICON192@': hashed.icon192.url,
  '@VERSION@': version,
  '@THEME@': background,
  '@LANGUAGES@': JSON.stringify(languages),
  '@FONTS@': JSON.stringify(ownFonts),
};
for (const [key, value] of Object.entries(fill)) html = html.split(key).join(value);
fs.writeFileSync(path.join(site, 'index.html'), html);

// The service worker: this version's files, all of them.
// A language's own font is kept once it is fetched, not before (a Latin player never downloads it).
const precache = ['./', 'manifest.webmanifest', ...Object.entries(hashed)
  .filter(([role]) => !role.startsWith('font_')).map(([, f]) => f.url), ...shipped];
let worker = fs.readFileSync(path.join(web, 'service_worker.js'), 'utf8');
worker = worker.split('@VERSION@').join(version).split('@FILES@').join(JSON.stringify(precache));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// Compressed copies, for a server that sends them as they are (a smaller one only).
let raw = 0, gz = 0, br = 0;
function compress(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const at = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      compress(at);
      continue;
    }
    const bytes = fs.readFileSync(at);
    raw += bytes.length;
    if (/\.(png|woff2)$/.test(entry.name)) {
      gz += bytes.length;
      br += bytes.length;
      continue;
    }
    const g = zlib.gzipSync(bytes, { level: 9 });
    const b = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    if (g.length < bytes.length) fs.writeFileSync(at + '.gz', g);
    if (b.length < bytes.length) fs.writeFileSync(at + '.br', b);
    gz += Math.min(g.length, bytes.length);
    br += Math.min(b.length, bytes.length);
  }
}
compress(site);
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
console.log('site: ' + site + ' (version ' + version + '): ' + kb(raw) + ', ' + kb(gz) + ' gzip, ' +
            kb(br) + ' brotli');
