// A new build reaching the player: build A served and played in two tabs, then build B served (a
// copy of A with a marked page and its service worker stamped again, as the build stamps it).
// A reload of the tab on the set-up screen shows B at once; the tab in a game keeps A, its page,
// its hand and its files (a file it fetches late is still A's), offers no line while the game is
// under way and offers it once the game is over; its line's Reload then shows B, and A's cache
// goes once no page of A is left. In Debian's headless Chromium over the DevTools protocol.
// Usage: node update_test.js BUILD_WEB_DIR. Prints one line per check; exits 1 on a failure.
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const source = path.resolve(__dirname, '../../hosts/browser');
const { kTypes, check, finish, sleep } = require('./checks.js');

// Build B: the worker's files copied, the page marked with a meta element, the worker stamped.
function secondBuild() {
  const files = JSON.parse(fs.readFileSync(path.join(root, 'service_worker.js'), 'utf8').match(/const FILES = (\[[^\]]*\])/)[1]);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-build-b-'));
  for (const file of files) {
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    fs.copyFileSync(path.join(root, file), path.join(dir, file));
  }
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', '<head><meta name="sumbrix-build" content="B">'));
  execFileSync('python3', [path.join(source, 'stamp_service_worker.py'), path.join(source, 'service_worker.js'),
                           path.join(dir, 'service_worker.js'), dir, ...files]);
  return dir;
}

// A plain static server of one build folder at a time (`server.folder`).
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(server.folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(server.folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.folder = folder;
  return new Promise(r => server.listen(0, '127.0.0.1', () => {
    server.base = 'http://127.0.0.1:' + server.address().port + '/';
    r(server);
  }));
}

const errors = [];
// A page whose descriptions of the board are kept (the last one, to say the game is over).
async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  page.on('console', m => { if (m.type() === 'error') errors.push(url + ': ' + m.text()); });
  page.on('pageerror', e => errors.push(url + ': ' + e));
  page.loads = 0;
  page.on('load', () => page.loads++);
  await page.evaluateOnNewDocument(() => {
    let value;
    Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
      value = s;
      const describe = s.describe;
      s.describe = function (d) { window.__described = d; return describe.apply(this, arguments); };
    } });
  });
  await page.goto(url, { waitUntil: 'load' });
  await drawn(page);
  return page;
}
const drawn = page => page.waitForFunction(() => document.getElementById('board') && document.getElementById('board').width > 1 &&
                                                 window.sumbrix && sumbrix.wake, { timeout: 20000 }).then(() => sleep(300));
// Which build the page is: B's is marked; '' while the page is between documents.
const build = page => page.evaluate(() => { const m = document.querySelector('meta[name=sumbrix-build]'); return m ? m.content : 'A'; })
  .catch(() => '');
async function builtAs(page, name) {
  for (let i = 0; i < 100 && await build(page) !== name; ++i) await sleep(200);
  await drawn(page).catch(() => {});
}
const state = page => page.evaluate(() => ({
  line: !document.getElementById('update').hidden, game: (document.getElementById('part-game') || {}).textContent,
  same: !!window.__samePage, controlled: !!navigator.serviceWorker.controller }));
async function clickClient(page, x, y) {
  const [px, py] = await page.evaluate((x, y) => {
    const c = document.getElementById('board'), r = c.getBoundingClientRect(), w = parseInt(c.dataset.clientWidth || c.width);
    return [r.left + (x + 0.5) * r.width / w, r.top + (y + 0.5) * r.height * (c.width / w) / c.height];
  }, x, y);
  await page.mouse.click(px, py);
}
const cacheNames = page => page.evaluate(() => caches.keys());

(async () => {
  const second = secondBuild();
  const server = await serve(root);
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  try {
    // Build A in a tab in a game, and in a tab on the set-up screen.
    const playing = await open(browser, server.base);
    await playing.evaluate(() => navigator.serviceWorker.ready);
    await playing.reload({ waitUntil: 'load' });
    await drawn(playing);
    await clickClient(playing, 200, 150);   // the first card: a game is under way
    await playing.waitForFunction(() => /^Hand 1 of 7/.test((document.getElementById('part-game') || {}).textContent), { timeout: 10000 }).catch(() => {});
    await playing.evaluate(() => { window.__samePage = true; });
    const setup = await open(browser, server.base);

    // Build B is served and found: installed, waiting (what a navigation or an hour in view finds).
    server.folder = second;
    const waiting = await setup.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update();
      for (let i = 0; i < 200 && !r.waiting; ++i) await new Promise(w => setTimeout(w, 50));
      return !!r.waiting;
    });
    await sleep(300);
    const mid = await state(playing);
    check(waiting && !mid.line && mid.same && /^Hand 1 of 7/.test(mid.game) && await build(playing) === 'A',
          'build B waiting: the tab in a game offers nothing and keeps build A (' + JSON.stringify(mid) + ')');

    // A reload of the set-up tab: it takes B over, and shows it after one more load of its own.
    await setup.bringToFront();
    const loadsBefore = setup.loads, started = Date.now();
    await setup.reload({ waitUntil: 'load' });
    await builtAs(setup, 'B');
    const took = Date.now() - started;
    await sleep(2000);   // long enough for a loop of reloads to show
    const after = await state(setup);
    check(await build(setup) === 'B' && after.controlled && setup.loads - loadsBefore === 2,
          'a reload of the set-up tab shows build B, served by B\'s worker, in ' + (setup.loads - loadsBefore) +
          ' loads (the page takes B over when it finds it waiting, and reloads once), ' + took + ' ms');

    // The tab in a game goes on with A: the same page, hand and build, no line, a press answered,
    // and a file it fetches now is still A's.
    await playing.bringToFront();   // a tab behind another has its timers held
    await playing.waitForFunction(() => document.visibilityState === 'visible', { timeout: 10000 });
    const kept = await state(playing);
    const page = await playing.evaluate(() => fetch('index.html').then(r => r.text()));
    const row = () => playing.evaluate(() => {   // the card row's pixels, as a string to compare
      const c = document.getElementById('board'), s = Math.round(c.width / parseInt(c.dataset.clientWidth || c.width));
      return c.getContext('2d').getImageData(150 * s, 120 * s, 700 * s, 100 * s).data.join();
    });
    const rowBefore = await row();
    await clickClient(playing, 330, 150);   // the second card
    // (up to 10 s: beside the other browser tests and the sanitizer builds, a tab just brought to
    // the front can take seconds to run again)
    let answered = false;
    for (let i = 0; i < 100 && !answered; ++i) { await sleep(100); answered = await row() !== rowBefore; }
    const names = await cacheNames(setup);
    const keptBuild = await build(playing);
    check(kept.same && !kept.line && /^Hand 1 of 7/.test(kept.game) && keptBuild === 'A' && answered,
          'the tab in a game is not reloaded under the player: page, hand and build A stay, no line, and its next press is answered (' +
          JSON.stringify(Object.assign({ build: keptBuild, answered }, kept)) + ')');
    check(page.includes('<script') && !page.includes('sumbrix-build') && names.length === 2,
          'a file it fetches after B took over is still A\'s: A\'s cache is kept beside B\'s while A plays (' + names.length + ' caches)');

    // Once its game is over (the game describes the board so) it offers the line; its Reload shows B.
    // (The game describes the board again as it runs, so the line is read and pressed at once.)
    const over = await playing.evaluate(() => {
      const d = window.__described;
      sumbrix.describe(Object.assign({}, d, { said: [], parts: d.parts.map(p =>
        p.id === 'game' ? Object.assign({}, p, { value: 'Game over. Total score 40. Press Enter for a new game.' }) : p) }));
      const line = !document.getElementById('update').hidden;
      document.getElementById('update-reload').click();
      return { line, game: document.getElementById('part-game').textContent };
    });
    await builtAs(playing, 'B');
    check(over.line && await build(playing) === 'B' && (await state(playing)).controlled,
          'at game over the tab offers the line (' + JSON.stringify(over) + '), and its Reload shows build B (' + await build(playing) + ')');

    // No page of A is left: A's cache goes (at the next load of a page).
    await setup.bringToFront();
    await setup.reload({ waitUntil: 'load' });
    await drawn(setup);
    let left = await cacheNames(setup);
    for (let i = 0; i < 20 && left.length !== 1; ++i) { await sleep(100); left = await cacheNames(setup); }
    check(left.length === 1 && left[0] !== names.find(n => !left.includes(n)), 'with no page of A left, only B\'s cache stays: ' + JSON.stringify(left));
    check(errors.length === 0, 'no error in the console: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(second, { recursive: true, force: true });
  }
  finish();
})().catch(e => { console.error(e); process.exit(1); });
