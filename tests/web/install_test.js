// The browser edition as an installed app: its manifest and icons, the service worker that keeps
// the page for offline play (at the site's root and under a sub-path), and the font subsets,
// which must draw the board and the print-out as the whole faces do. In Debian's headless
// Chromium over the DevTools protocol (puppeteer-core), the page served by a plain static server.
// Usage: node install_test.js BUILD_WEB_DIR. Prints one line per check; exits 1 on a failure.
// With SUMBRIX_SCREENSHOT=FILE.png, the board drawn offline is saved there, to look at.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const { kTypes, check, finish, sleep } = require('./checks.js');

// A plain static server of the build folder under `prefix`. With `server.nextWorker` set, the
// service worker is served as a new build's would be: the same files under a new version. With
// `server.build` set to a name, a new build of that name is served: the page marked with it (a
// meta element) and its worker's version changed with it.
function serve(prefix) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = name.startsWith(prefix) && path.join(root, name === prefix ? 'index.html' : name.slice(prefix.length));
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    if (server.build && /^(index\.html|service_worker\.js)$/.test(path.basename(file))) {
      const text = fs.readFileSync(file, 'utf8');
      res.end(path.basename(file) === 'index.html' ? text.replace('<head>', '<head><meta name="sumbrix-build" content="' + server.build + '">')
                                                   : text.replace(/const VERSION = '(\w+)'/, "const VERSION = '$1-" + server.build + "'"));
      return;
    }
    if (server.nextWorker && path.basename(file) === 'service_worker.js') {
      res.end(fs.readFileSync(file, 'utf8').replace(/const VERSION = '(\w+)'/, "const VERSION = '$1-next'"));
      return;
    }
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(r => server.listen(0, '127.0.0.1', () => {
    server.base = 'http://127.0.0.1:' + server.address().port + prefix;
    r(server);
  }));
}
function get(url) {
  return new Promise((resolve, reject) => http.get(url, res => {
    const chunks = [];
    res.on('data', c => chunks.push(c));
    res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: Buffer.concat(chunks) }));
  }).on('error', reject));
}

const errors = [];
async function open(context, url, setup) {
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  page.on('console', m => { if (m.type() === 'error') errors.push(url + ': ' + m.text()); });
  page.on('pageerror', e => errors.push(url + ': ' + e));
  if (setup) await setup(page);
  await load(page, () => page.goto(url, { waitUntil: 'load' }));
  return page;
}
async function load(page, navigate) {
  await navigate();
  await page.waitForFunction(() => document.getElementById('board') && document.getElementById('board').width > 1, { timeout: 20000 });
  await sleep(500);
}
// The page's service worker once it has taken over its scope.
const activeWorker = page => page.evaluate(() => Promise.race([
  navigator.serviceWorker.ready.then(async r => {
    while (r.active.state !== 'activated') await new Promise(w => setTimeout(w, 50));
    return r.scope;
  }),
  new Promise(w => setTimeout(() => w(null), 15000))]));
const controlled = page => page.evaluate(() => !!navigator.serviceWorker.controller);
// Dark pixels of a client rectangle of the board, as browser_test.js counts them.
const inked = (page, x, y, w, h) => page.evaluate((x, y, w, h) => {
  const c = document.getElementById('board'), s = Math.round(c.width / parseInt(c.dataset.clientWidth || c.width));
  const d = c.getContext('2d').getImageData(x * s, y * s, w * s, h * s).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2] < 720;
  return n;
}, x, y, w, h);
// The deck row is drawn: the board is there, cards and their text.
const boardDrawn = async page => (await inked(page, 150, 120, 700, 100)) > 20000;

// The playing page from the root, then under a sub-path: it registers its worker, is served by it
// after a reload, and plays with the browser offline.
async function offlinePlay(context, server, where) {
  const page = await open(context, server.base);
  const scope = await activeWorker(page);
  check(scope === server.base, where + ': the service worker is active with the page\'s folder as its scope (' + scope + ')');
  await load(page, () => page.reload({ waitUntil: 'load' }));
  check(await controlled(page), where + ': after a reload the service worker controls the page');
  await page.setOfflineMode(true);
  await load(page, () => page.reload({ waitUntil: 'load' })).catch(e => errors.push(where + ' offline: ' + e.message));
  check(await boardDrawn(page) && await controlled(page), where + ': offline, a reload still draws the board');
  if (process.env.SUMBRIX_SCREENSHOT) await page.screenshot({ path: process.env.SUMBRIX_SCREENSHOT });
  await page.setOfflineMode(false);
  return page;
}

// The faces as preloaded: their paths and sizes, from index.js's package list.
const preloaded = [...fs.readFileSync(path.join(root, 'index.js'), 'utf8')
  .matchAll(/\{"filename":"([^"]+)","start":(\d+),"end":(\d+)\}/g)].map(m => ({ path: m[1], size: m[3] - m[2] }));
// Makes the page draw with the system's whole faces: written over the subsets before main runs.
async function wholeFaces(page) {
  const faces = preloaded.map(f => [f.path, fs.readFileSync(f.path).toString('base64')]);
  await page.evaluateOnNewDocument(faces => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: m => {
      module = m;
      if (!m || m.onRuntimeInitialized) return;
      m.onRuntimeInitialized = () => {
        for (const [file, data] of faces) m.FS.writeFile(file, Uint8Array.from(atob(data), c => c.charCodeAt(0)));
      };
    } });
  }, faces);
}
// The same deck in every page: the game seeds its shuffle from the clock's second, so the clock
// stands still until the board is up; then it runs (the wheel turns for three seconds of it).
const sameDeal = page => page.evaluateOnNewDocument(() => {
  const now = Date.now;
  let from = null;
  Date.now = () => 1700000000000 + (from === null ? 0 : now() - from);
  window.__startClock = () => { from = now(); };
});
const faceSizes = page => page.evaluate(files => files.map(f => Module.FS.stat(f).size), preloaded.map(f => f.path));
// A digest of the whole canvas, with the countdown's digits (which run with the real time) blank.
const boardDigest = page => page.evaluate(async () => {
  const c = document.getElementById('board'), s = Math.round(c.width / parseInt(c.dataset.clientWidth || c.width));
  const ctx = c.getContext('2d'), image = ctx.getImageData(0, 0, c.width, c.height);
  for (let y = 22 * s; y < 47 * s; ++y) image.data.fill(0, (y * c.width + 166 * s) * 4, (y * c.width + 240 * s) * 4);
  const hash = await crypto.subtle.digest('SHA-256', image.data);
  return Array.from(new Uint8Array(hash), b => b.toString(16).padStart(2, '0')).join('');
});
// Waits until a client rectangle stops changing (the wheel has stopped, the result is drawn).
async function settle(page, x, y, w, h) {
  let last = '', still = 0;
  for (let i = 0; i < 100 && still < 5; ++i) {
    await sleep(200);
    const now = await page.evaluate((x, y, w, h) => {
      const c = document.getElementById('board'), s = Math.round(c.width / parseInt(c.dataset.clientWidth || c.width));
      return Array.from(c.getContext('2d').getImageData(x * s, y * s, w * s, h * s).data).join(',');
    }, x, y, w, h);
    still = now === last ? still + 1 : 0;
    last = now;
  }
}
async function clickClient(page, x, y) {
  const [px, py] = await page.evaluate((x, y) => {
    const c = document.getElementById('board'), r = c.getBoundingClientRect(), w = parseInt(c.dataset.clientWidth || c.width);
    return [r.left + (x + 0.5) * r.width / w, r.top + (y + 0.5) * r.height * (c.width / w) / c.height];
  }, x, y);
  await page.mouse.click(px, py);
}
// The board through a hand (set-up, a first pick with its spin, a second pick and the result),
// and the refusal screen of a small screen: a digest of each.
async function boardsWith(context, base, whole) {
  const setup = async page => { await sameDeal(page); if (whole) await wholeFaces(page); };
  const page = await open(context, base, setup);
  const digests = { sizes: await faceSizes(page), setup: await boardDigest(page) };
  await page.evaluate(() => window.__startClock());
  await clickClient(page, 200, 150);
  await settle(page, 455, 355, 110, 130);
  digests.firstPick = await boardDigest(page);
  await clickClient(page, 330, 150);
  await settle(page, 0, 240, 1020, 300);
  digests.secondPick = await boardDigest(page);
  await page.close();
  const refusal = await open(context, base + '?screen=640x480', setup);
  digests.refusal = await boardDigest(refusal);
  await refusal.close();
  return digests;
}

// A new build while the game is open in two tabs, one in a game and one on the set-up screen:
// the set-up tab offers it (the line, said on the status line), the playing tab does not; the
// line's Reload, reached by keys, starts the new build, and the playing tab keeps its game and
// its build.
// With SUMBRIX_UPDATE_SCREENSHOT=FILE.png, the page with the line is saved there, to look at.
async function updatesOffered(context) {
  const server = await serve('/');   // an origin, and so a registration, of its own
  const build = p => p.evaluate(() => { const m = document.querySelector('meta[name=sumbrix-build]'); return m ? m.content : 'first'; });
  const state = p => p.evaluate(() => ({ line: !document.getElementById('update').hidden, game: (document.getElementById('part-game') || {}).textContent,
                                         said: document.getElementById('said').textContent, same: !!window.__samePage }));
  // The registration looks for a new build now (as a navigation would) and has it waiting.
  const newBuildWaiting = p => p.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    for (let i = 0; i < 200 && !r.waiting; ++i) await new Promise(w => setTimeout(w, 50));
    await new Promise(w => setTimeout(w, 200));
    return !!r.waiting;
  });
  const builtAs = (p, name) => p.waitForFunction(name => { const m = document.querySelector('meta[name=sumbrix-build]');
    return m && m.content === name && document.getElementById('board') && document.getElementById('board').width > 1; }, { timeout: 20000 }, name)
    .then(() => sleep(500), () => {});
  const playing = await open(context, server.base);
  try {
    await activeWorker(playing);
    await load(playing, () => playing.reload({ waitUntil: 'load' }));
    await clickClient(playing, 200, 150);   // the first card: a game is under way
    await settle(playing, 455, 355, 110, 130);
    await playing.evaluate(() => { window.__samePage = true; });
    const setup = await open(context, server.base);
    server.build = 'second';
    const waited = await newBuildWaiting(setup);
    const offered = await state(setup), notOffered = await state(playing);
    if (process.env.SUMBRIX_UPDATE_SCREENSHOT) await setup.screenshot({ path: process.env.SUMBRIX_UPDATE_SCREENSHOT });
    check(waited && offered.line && /new version/.test(offered.said) && !notOffered.line && notOffered.game === 'Hand 1 of 7.',
          'a new build waiting: the tab on the set-up screen shows the update line and says so (' + JSON.stringify(offered.said) +
          '), the tab in a game does not (' + JSON.stringify(notOffered) + ')');

    // Its Reload, reached from the board by Shift+Tab and pressed with Enter.
    const route = [];
    for (let i = 0; i < 6 && route[route.length - 1] !== 'update-reload'; ++i) {
      await setup.keyboard.down('Shift'); await setup.keyboard.press('Tab'); await setup.keyboard.up('Shift');
      route.push(await setup.evaluate(() => document.activeElement.id || document.activeElement.textContent));
    }
    await setup.keyboard.press('Enter');
    await builtAs(setup, 'second');
    check(route[route.length - 1] === 'update-reload' && await build(setup) === 'second' && await boardDrawn(setup) && await controlled(setup),
          'the line\'s Reload, reached by Shift+Tab (' + route.join(' > ') + ') and pressed with Enter, shows the new build, served by its worker (' + await build(setup) + ')');
    const playingAfter = await state(playing);
    check(playingAfter.same && await build(playing) === 'first' && playingAfter.game === 'Hand 1 of 7.' && !playingAfter.line,
          'the tab in a game is not reloaded under the player: its page, build and hand stay, and no line is offered (' + JSON.stringify(playingAfter) + ')');
    await setup.close();
  } finally {
    await playing.close();
    server.close();
  }
}

(async () => {
  const server = await serve('/');
  const nested = await serve('/games/sumbrix/');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  try {
    // The manifest: what an installed app needs of it, and icons that load as what they say.
    const manifest = JSON.parse((await get(server.base + 'manifest.webmanifest')).body);
    check(manifest.name === 'Sumbrix' && manifest.start_url === './' && manifest.scope === './' &&
          manifest.display === 'fullscreen' && JSON.stringify(manifest.display_override) === '["fullscreen","standalone"]' &&
          manifest.orientation === 'landscape' && /^#fff(fff)?$/i.test(manifest.background_color),
          'the manifest parses: name, start and scope "./", full screen (else standalone) in landscape, white background');
    const icons = [];
    for (const icon of manifest.icons) {
      const { status, type, body } = await get(new URL(icon.src, server.base).href);
      const png = body.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]));
      const size = png ? body.readUInt32BE(16) + 'x' + body.readUInt32BE(20) : 'any';
      const svg = /^\s*(<\?xml[^>]*>\s*)?<svg[\s>]/.test(body.toString('utf8', 0, 200));
      icons.push(status === 200 && type === icon.type && (png ? icon.sizes === size && parseInt(size) >= 192 : svg && icon.sizes === 'any'));
    }
    check(icons.length > 0 && icons.every(Boolean), 'its icons load as the type and size they give (' + icons.length + ', one 192 px or more or scalable)');

    const context = browser.defaultBrowserContext();
    let page = await offlinePlay(context, server, 'root');
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium finds the page installable: ' + JSON.stringify(installabilityErrors));

    // A new build: its worker takes over once the old page is gone and leaves one cache, its own.
    const cacheNames = p => p.evaluate(() => caches.keys());
    const before = await cacheNames(page);
    server.nextWorker = true;
    await page.evaluate(async () => {   // installed, waiting for the old page to go
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      for (let i = 0; i < 200 && !r.waiting; ++i) await new Promise(w => setTimeout(w, 50));
    });
    await page.close();
    page = await open(context, server.base);
    let after = await cacheNames(page);
    for (let i = 0; i < 50 && after.length !== 1; ++i) { await sleep(100); after = await cacheNames(page); }
    check(before.length === 1 && after.length === 1 && after[0] === before[0] + '-next' && await boardDrawn(page),
          'a new build\'s worker replaces the old cache with its own: ' + JSON.stringify(after));
    await page.close();

    await updatesOffered(context);

    page = await offlinePlay(context, nested, '/games/sumbrix/');
    await page.close();

    // The subsets draw what the whole faces draw, pixel for pixel, on every board the faces
    // appear on (the heavy sans of the labels, the mono digits, the refusal's text).
    const cut = await boardsWith(context, server.base, false);
    const whole = await boardsWith(context, server.base, true);
    const systemSizes = preloaded.map(f => fs.statSync(f.path).size);
    check(JSON.stringify(cut.sizes) === JSON.stringify(preloaded.map(f => f.size)) && JSON.stringify(whole.sizes) === JSON.stringify(systemSizes) &&
          cut.sizes.every((s, i) => s < systemSizes[i]),
          'the page preloads subsets (' + cut.sizes.join(', ') + ' bytes) of the whole faces (' + systemSizes.join(', ') + ')');
    for (const board of ['setup', 'firstPick', 'secondPick', 'refusal']) {
      check(cut[board] === whole[board], 'the ' + board + ' board is the same with the subsets as with the whole faces');
    }
    check(cut.setup !== cut.secondPick && cut.firstPick !== cut.secondPick, 'and the hand was played (the boards differ)');

    // The print-out: every run of the printed page drawn by the browser in the subset and in the
    // whole face gives the same pixels (a character the subset lacked would come from another font).
    page = await open(context, server.base, async p => {
      await p.evaluateOnNewDocument(() => { window.print = () => { window.__printed = true; }; });
    });
    await page.keyboard.down('Control'); await page.keyboard.press('KeyP'); await page.keyboard.up('Control');
    await page.waitForFunction(() => window.__printed, { timeout: 10000 }).catch(() => {});
    const openSans = preloaded.find(f => f.path.endsWith('OpenSans-ExtraBold.ttf')).path;
    const printed = await page.evaluate(async whole => {
      const face = new FontFace('Whole Open Sans', Uint8Array.from(atob(whole), c => c.charCodeAt(0)), { weight: '100 900' });
      document.fonts.add(face);
      await face.load();
      const draw = (text, family) => {
        const c = document.createElement('canvas'); c.width = 3000; c.height = 80;
        const ctx = c.getContext('2d'); ctx.font = '800 48px "' + family + '"'; ctx.fillText(text, 0, 60);
        return ctx.getImageData(0, 0, c.width, c.height).data.join('');
      };
      const same = text => draw(text, 'Sumbrix Open Sans') === draw(text, 'Whole Open Sans');
      const runs = [...document.querySelectorAll('#printout .run')].map(r => r.textContent);
      return { runs: runs.length, differ: runs.filter(t => !same(t)), outside: same('\u00e9\u00df') };
    }, fs.readFileSync(openSans).toString('base64'));
    check(printed.runs === 43 && printed.differ.length === 0 && !printed.outside,
          'the ' + printed.runs + ' printed runs look the same in the subset as in the whole face' +
          (printed.outside ? ' (but a character outside the subset did too: the check sees nothing)' : '') +
          (printed.differ.length ? ': ' + JSON.stringify(printed.differ) : ''));
    await page.close();

    check(errors.length === 0, 'no error in the console: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    server.close();
    nested.close();
  }
  finish();
})().catch(e => { console.error(e); process.exit(1); });
