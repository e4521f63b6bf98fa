// The browser edition measured in Debian's headless Chromium (puppeteer-core from tests/web):
//   node bench/web/page_bench.js BUILD_WEB_DIR [--rounds N] [--idle-s S] [--out DIR]
// (`make bench-web` builds the page and runs this; docs/performance.md has the figures). The
// folder is served from localhost as a static host serves it: gzip for the compressible types
// (compressed once, before the first round), ETag and Last-Modified, 304 when they match.
// A warm-up round, then N rounds (10 by default), each in a fresh browser context (an empty
// cache, as a first visit), 1100x800 viewport:
//   - bytes of the first visit: every response the server wrote (headers and body) until it has
//     had nothing to do for 1 s after the board settled, so a service worker's copies count; and
//     what the page's own requests received (CDP Network.loadingFinished's encodedDataLength);
//   - navigation to the board on screen: from the page's time origin (navigation start) to the
//     first animation frame after the last present of the start-up (1.5 s without one after it);
//   - CPU idle on the set-up screen: user + system time of the page's renderer process over S
//     seconds (10 by default) from /proc/PID/stat, as a share of one core; all of Chromium's
//     processes beside it, and an empty page's in a fresh context, as the floor;
//   - click to changed pixels: from the mousedown's event.timeStamp to the first present after
//     it, and to the animation frame after that: five clicks on the countdown's plus (as the
//     desktop's clicks are measured), then a first pick (client pixel 200,150);
//   - CPU during the spin: the same CPU measure from the click that starts it (the pick, or for a
//     wild first card the value's click) to the first reading (every 100 ms) after its last wheel
//     frame; and over 10 s of the countdown, from 4 s after that click.
// Presents are seen at the canvas API (putImageData/drawImage on #board), not through the page's
// own object, so the figures hold whatever the page's side of the host becomes.
// Writes DIR/results.md (the tables), DIR/raw.json (every round), DIR/board.png and
// countdown.png (screenshots of the first counted round, to see what was measured).
// DIR: BUILD_WEB_DIR/bench unless --out.
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const argv = process.argv.slice(2);
const opt = (name, fallback) => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : fallback; };
const root = path.resolve(argv[0] && !argv[0].startsWith('--') ? argv[0] : 'build-web');
const ROUNDS = parseInt(opt('rounds', '10'), 10);
const IDLE_S = parseFloat(opt('idle-s', '10'));
const OUT = path.resolve(opt('out', path.join(root, 'bench')));
const COUNTDOWN_S = 10;
const sleep = ms => new Promise(r => setTimeout(r, ms));

// Content types, and which of them a static host compresses (nginx's gzip_types as hosts set it,
// Netlify's, Cloudflare's: text, scripts, JSON, SVG, WebAssembly). The preloaded package of faces
// (.data, fonts and little else) is compressible too; a host must be told so, as for fonts.
const kTypes = {
  '.html': ['text/html; charset=utf-8', true], '.js': ['text/javascript', true], '.mjs': ['text/javascript', true],
  '.css': ['text/css', true], '.json': ['application/json', true], '.webmanifest': ['application/manifest+json', true],
  '.svg': ['image/svg+xml', true], '.wasm': ['application/wasm', true], '.data': ['application/octet-stream', true],
  '.ttf': ['font/ttf', true], '.otf': ['font/otf', true], '.png': ['image/png', false], '.ico': ['image/x-icon', true],
  '.woff2': ['font/woff2', false],
};

// Every file is read and compressed once, before the first round. Validators as a static host
// sends them (ETag, Last-Modified; no Cache-Control), answered with 304 when they match. Each
// response is logged with the bytes it put on its socket (headers and body).
function serve() {
  const files = new Map();   // URL path -> {raw, gz, type, etag}
  const walk = dir => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) { if (!/^(CMakeFiles|bench|generated|include)$/.test(e.name)) walk(full); continue; }
      const [type, compress] = kTypes[path.extname(e.name)] || ['application/octet-stream', false];
      if (!kTypes[path.extname(e.name)]) continue;
      const raw = fs.readFileSync(full);
      files.set('/' + path.relative(root, full).split(path.sep).join('/'),
                { raw, type, gz: compress ? zlib.gzipSync(raw, { level: 6 }) : null, mtime: fs.statSync(full).mtime.toUTCString(),
                  etag: '"' + require('crypto').createHash('sha1').update(raw).digest('hex').slice(0, 16) + '"' });
    }
  };
  walk(root);
  const log = [];
  let inflight = 0, lastActivity = 0;
  const server = http.createServer((req, res) => {
    const start = req.socket.bytesWritten;
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const f = files.get(name === '/' ? '/index.html' : name);
    const entry = { file: name, status: 404, encoding: '', bytes: 0 };
    ++inflight;
    res.on('finish', () => { entry.bytes = req.socket.bytesWritten - start; log.push(entry); --inflight; lastActivity = Date.now(); });
    res.on('close', () => { if (!res.writableFinished) { --inflight; lastActivity = Date.now(); } });
    if (!f) { res.writeHead(404); res.end(); return; }
    const gzip = f.gz && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': f.type, 'ETag': f.etag + (gzip ? '-gz' : ''), 'Last-Modified': f.mtime };
    if (f.gz) headers['Vary'] = 'Accept-Encoding';
    if (req.headers['if-none-match'] === headers.ETag) {
      entry.status = 304;
      res.writeHead(304, headers); res.end(); return;
    }
    const body = gzip ? f.gz : f.raw;
    if (gzip) headers['Content-Encoding'] = entry.encoding = 'gzip';
    headers['Content-Length'] = body.length;
    entry.status = 200;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  server.log = log;
  // Resolves once no response has been under way for quietMs.
  server.quiet = async quietMs => { while (inflight > 0 || Date.now() - lastActivity < quietMs) await sleep(100); };
  server.sizes = file => { const f = files.get(file === '/' ? '/index.html' : file); return f && { raw: f.raw.length, gz: f.gz ? f.gz.length : f.raw.length }; };
  return new Promise(r => server.listen(0, '127.0.0.1', () => r(server)));
}

// CPU time (ms, user + system, all threads) of this browser's processes, by kind.
const TICK_MS = 1000 / parseInt(execFileSync('getconf', ['CLK_TCK']).toString(), 10);
function chromiumCpu(browserPid) {
  const parent = new Map(), stat = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync('/proc/' + d + '/stat', 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');   // f[0] is field 3 (state)
      parent.set(+d, +f[1]);
      stat.set(+d, (+f[11] + +f[12]) * TICK_MS);
    } catch (e) { /* gone */ }
  }
  const out = { pids: {} };
  for (const [pid, ms] of stat) {
    let p = pid;
    while (p > 1 && p !== browserPid) p = parent.get(p) || 0;
    if (p !== browserPid) continue;
    let type;
    try {
      const line = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8');
      type = (line.match(/--type=([a-z-]+)/) || [0, 'browser'])[1];
      if (type === 'utility') type = (line.match(/--utility-sub-type=([\w.]+)/) || [0, type])[1];   // network, audio, storage
    } catch (e) { continue; }
    out.pids[pid] = [ms, type === 'renderer', type];
  }
  return out;
}
// Per cent of one core between two readings: of the page's renderer, and of all of Chromium's
// processes (a process that came or went in between counts from, or to, its one reading).
function cpuShare(a, b, wallMs, rendererPid) {
  let all = 0;
  const byType = {};
  for (const [pid, [ms, , type]] of Object.entries(b.pids)) {
    const grown = ms - (a.pids[pid] ? a.pids[pid][0] : 0);
    all += grown;
    const kind = pid === String(rendererPid) ? 'page' : type;
    byType[kind] = (byType[kind] || 0) + 100 * grown / wallMs;
  }
  const renderer = b.pids[rendererPid] && a.pids[rendererPid] ? b.pids[rendererPid][0] - a.pids[rendererPid][0] : NaN;
  return { renderer: 100 * renderer / wallMs, all: 100 * all / wallMs, byType };
}

// The page's renderer process: the one whose CPU time grows by the 500 ms the page is made to
// spin for (a new context may also start a spare renderer, which is not the page's).
async function findRenderer(page, browserPid, tries = 3) {
  try {
    return await spinToFind(page, browserPid);
  } catch (e) {
    if (tries <= 1) throw e;
    await sleep(1000);   // a renderer starting up meanwhile (a spare): again once it has
    return findRenderer(page, browserPid, tries - 1);
  }
}
async function spinToFind(page, browserPid) {
  const a = chromiumCpu(browserPid);
  await page.evaluate(() => { const end = performance.now() + 500; while (performance.now() < end); });
  const b = chromiumCpu(browserPid);
  const grown = Object.entries(b.pids).filter(([, [, renderer]]) => renderer)
    .map(([pid, [ms]]) => [pid, ms - (a.pids[pid] ? a.pids[pid][0] : 0)]).sort((x, y) => y[1] - x[1]);
  // On a busy machine the spin gets less than its 500 ms; still far more than any other's.
  if (!grown.length || grown[0][1] < 100 || (grown[1] && grown[1][1] * 2 > grown[0][1])) {
    throw new Error("the page's renderer was not found: " + JSON.stringify(grown));
  }
  return grown[0][0];
}

// In the page before its own scripts: every present to #board with its time and rectangle, the
// animation frame after each batch of them (the frame that shows them), and the last mousedown.
function instrument() {
  const rec = window.__bench = { presents: [], frames: [], downs: [], wanted: false };
  const note = (ctx, x, y, w, h) => {
    if (ctx.canvas.id !== 'board') return;
    rec.presents.push([performance.now(), x, y, w, h]);
    if (rec.wanted) return;
    rec.wanted = true;
    requestAnimationFrame(() => { rec.wanted = false; rec.frames.push([performance.now(), rec.presents.length]); });
  };
  const P = CanvasRenderingContext2D.prototype, put = P.putImageData, draw = P.drawImage;
  P.putImageData = function (image, x, y, dx, dy, dw, dh) {
    const r = put.apply(this, arguments);
    if (arguments.length >= 7) note(this, x + dx, y + dy, dw, dh); else note(this, x, y, image.width, image.height);
    return r;
  };
  P.drawImage = function (image) {
    const r = draw.apply(this, arguments);
    const a = arguments, n = a.length;
    if (n === 3) note(this, a[1], a[2], image.width, image.height);
    else if (n === 5) note(this, a[1], a[2], a[3], a[4]);
    else note(this, a[5], a[6], a[7], a[8]);
    return r;
  };
  window.addEventListener('mousedown', e => { rec.downs.push([e.timeStamp, performance.now()]); }, true);
  // When the program's module is instantiated: in the background (streaming or from bytes), or
  // compiled and instantiated at once in the page's script.
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const f = WebAssembly[name];
    if (f) WebAssembly[name] = function () { return f.apply(this, arguments).then(v => { rec.instantiated = performance.now(); return v; }); };
  }
  rec.compileStart = null;
  WebAssembly.Module = new Proxy(WebAssembly.Module, {
    construct(target, args, newTarget) { rec.compileStart = performance.now(); return Reflect.construct(target, args, newTarget); } });
  WebAssembly.Instance = new Proxy(WebAssembly.Instance, {
    construct(target, args, newTarget) { const i = Reflect.construct(target, args, newTarget); rec.instantiated = performance.now(); return i; } });
}

async function settled(page, quietMs, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const idle = await page.evaluate(() => {
      const p = window.__bench.presents;
      return p.length ? performance.now() - p[p.length - 1][0] : -1;
    });
    if (idle >= quietMs) return true;
    if (Date.now() - start > timeoutMs) return false;
    await sleep(100);
  }
}

// The first animation frame whose callback ran after present number n (1-based) was made.
const frameAfter = (frames, n) => { const f = frames.find(f => f[1] >= n); return f ? f[0] : null; };

async function round(browser, server, base, index, shot) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const r = { round: index };
  try {
    await page.setViewport({ width: 1100, height: 800 });
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    await page.evaluateOnNewDocument(instrument);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const requests = new Map();
    cdp.on('Network.requestWillBeSent', e => requests.set(e.requestId, { url: e.request.url }));
    cdp.on('Network.responseReceived', e => {
      const q = requests.get(e.requestId);
      if (q) { q.status = e.response.status; q.encoding = (e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || ''); q.fromCache = e.response.fromDiskCache || e.response.fromServiceWorker; }
    });
    cdp.on('Network.loadingFinished', e => { const q = requests.get(e.requestId); if (q) q.bytes = e.encodedDataLength; });
    cdp.on('Network.loadingFailed', e => { const q = requests.get(e.requestId); if (q) q.failed = e.errorText; });
    const logged = server.log.length;
    await page.goto(base, { waitUntil: 'load' });
    if (!(await settled(page, 1500, 20000))) throw new Error('the page did not settle');
    // Whatever is fetched after the load (a service worker's copies of the files) belongs to the
    // visit: until the server has had nothing to do for 1 s.
    await server.quiet(1000);
    r.served = server.log.slice(logged);
    r.serverBytes = r.served.reduce((n, f) => n + f.bytes, 0);
    r.files = [...requests.values()].map(q => ({ file: new URL(q.url).pathname, status: q.status, encoding: q.encoding, bytes: q.bytes || 0, failed: q.failed, cached: !!q.fromCache }));
    r.networkBytes = r.files.reduce((n, f) => n + f.bytes, 0);
    const load = await page.evaluate(() => {
      const b = window.__bench;
      const nav = performance.getEntriesByType('navigation')[0];
      const fetched = {};
      for (const e of performance.getEntriesByType('resource')) fetched[new URL(e.name).pathname] = [e.requestStart, e.responseEnd];
      return { presents: b.presents, frames: b.frames, htmlEnd: nav.responseEnd, fetched, loadEnd: nav.loadEventEnd, instantiated: b.instantiated, compileStart: b.compileStart,
               board: document.getElementById('board') && document.getElementById('board').dataset.clientWidth };
    });
    if (load.board !== '1020' || load.presents.length === 0) throw new Error('no board: ' + JSON.stringify(load.board) + ' ' + errors.join('; '));
    r.startPresents = load.presents.length;
    r.firstPresentMs = load.presents[0][0];
    r.firstPresentOnScreenMs = frameAfter(load.frames, 1);
    r.boardPresentMs = load.presents[load.presents.length - 1][0];
    r.boardOnScreenMs = frameAfter(load.frames, load.presents.length);
    r.loadEventMs = load.loadEnd;
    r.fetchedMs = Object.assign({ '/': [0, load.htmlEnd] }, load.fetched);
    r.instantiatedMs = load.instantiated;
    r.compileStartMs = load.compileStart;
    if (shot) await page.screenshot({ path: path.join(OUT, 'board.png') });

    // Idle on the set-up screen.
    const browserPid = browser.process().pid, renderer = await findRenderer(page, browserPid);
    await sleep(1000);
    const a = chromiumCpu(browserPid), t0 = performance.now();
    await sleep(IDLE_S * 1000);
    r.idle = cpuShare(a, chromiumCpu(browserPid), performance.now() - t0, renderer);
    r.idlePresents = (await page.evaluate(() => window.__bench.presents.length)) - load.presents.length;

    const point = (x, y) => page.evaluate((x, y) => {
      const c = document.getElementById('board'), q = c.getBoundingClientRect();
      const cw = parseInt(c.dataset.clientWidth, 10), ch = c.height * cw / c.width;
      return [q.left + (x + 0.5) * q.width / cw, q.top + (y + 0.5) * q.height / ch];
    }, x, y);
    // A click's way to the screen: from the mousedown's timeStamp to its arrival in the page's
    // first listener, to the first present after it, and to the animation frame after that.
    const count = () => page.evaluate(() => [window.__bench.presents.length, window.__bench.downs.length]);
    const clickTimes = async (n, d) => page.evaluate((n, d) => {
      const b = window.__bench, [stamp, arrived] = b.downs[d];
      const i = b.presents.findIndex((p, k) => k >= n && p[0] >= arrived);
      const frame = i < 0 ? null : b.frames.find(f => f[1] >= i + 1);
      return i < 0 || !frame ? null : { arrival: arrived - stamp, present: b.presents[i][0] - stamp, screen: frame[0] - stamp };
    }, n, d);

    // Five clicks on the countdown's plus button (its digits redrawn), as the desktop's are
    // measured; the first of them is the page's first gesture, which starts its audio.
    const plus = await point(276, 35);
    r.plusClicks = [];
    for (let k = 0; k < 5; ++k) {
      const [n, d] = await count();
      await page.mouse.click(...plus);
      await sleep(300);
      const t = await clickTimes(n, d);
      if (!t) throw new Error('the plus button changed nothing');
      r.plusClicks.push(t);
    }

    // A first pick: the press's way to the screen, and the spin's CPU. A wild first card asks for
    // its value first (the strip under the deck row); that click starts the spin then.
    const pick = await point(200, 150), wildFive = await point(168 + 4 * 38 + 19, 254);
    const [before, downsBefore] = await count();
    const samples = [];
    const sample = () => samples.push([performance.now(), chromiumCpu(browserPid)]);
    sample();
    await page.mouse.click(...pick);
    await sleep(400);
    // Turning: the wheel's box presented again after the pick's own presents (which clear it).
    r.wild = !(await page.evaluate(n => {
      const after = window.__bench.presents.slice(n), s = window.devicePixelRatio;
      return after.some(p => p[0] > after[0][0] + 100 && p[1] === 455 * s && p[2] === 357 * s);
    }, before));
    if (r.wild) {
      samples.length = 0;
      sample();
      await page.mouse.click(...wildFive);
    }
    const spinClick = samples[0][0];
    while (performance.now() - spinClick < 4000) { await sleep(100); sample(); }
    const countdown0 = chromiumCpu(browserPid), t1 = performance.now();
    await sleep(COUNTDOWN_S * 1000);
    r.countdown = cpuShare(countdown0, chromiumCpu(browserPid), performance.now() - t1, renderer);
    r.pickClick = await clickTimes(before, downsBefore);
    if (!r.pickClick) throw new Error('the pick changed nothing');
    const click = await page.evaluate(n => {
      const b = window.__bench, after = b.presents.slice(n);
      const scale = document.getElementById('board').width / parseInt(document.getElementById('board').dataset.clientWidth, 10);
      // The wheel's frames: presents within its 110x131 box at client (455, 357).
      const wheel = after.filter(p => p[1] >= 455 * scale && p[2] >= 355 * scale && p[1] + p[3] <= 565 * scale && p[2] + p[4] <= 490 * scale);
      return { downs: b.downs, frames: b.frames, presents: after, wheel: wheel.map(p => p[0]) };
    }, before);
    const spinDown = click.downs[click.downs.length - 1][0];
    const spinFrames = click.wheel.filter(t => t > spinDown && t < spinDown + 4000);
    if (spinFrames.length < 2) throw new Error('no spin after the pick');
    r.wheelFrames = spinFrames.length;
    r.spinMs = spinFrames[spinFrames.length - 1] - spinDown;
    // From the click's reading to the first one after the spin's last frame (100 ms apart).
    const end = samples.find(([t]) => t - spinClick >= r.spinMs) || samples[samples.length - 1];
    r.spin = cpuShare(samples[0][1], end[1], end[0] - spinClick, renderer);
    r.spinWindowMs = end[0] - spinClick;
    r.trace = { presents: click.presents, frames: click.frames.filter(f => f[0] > spinDown - 5000), downs: click.downs };
    if (shot) await page.screenshot({ path: path.join(OUT, 'countdown.png') });
    r.errors = errors;
  } finally {
    await context.close();
  }
  // The floor: an empty page in a fresh context, idle as long.
  const blank = await browser.createBrowserContext();
  try {
    const empty = await blank.newPage();
    await empty.setContent('<!doctype html><title>empty</title>');
    const browserPid = browser.process().pid, renderer = await findRenderer(empty, browserPid);
    await sleep(1000);
    const a = chromiumCpu(browserPid), t0 = performance.now();
    await sleep(IDLE_S * 1000);
    r.emptyIdle = cpuShare(a, chromiumCpu(browserPid), performance.now() - t0, renderer);
  } finally {
    await blank.close();
  }
  return r;
}

const median = v => { const s = [...v].sort((x, y) => x - y), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const stats = v => ({ median: median(v), min: Math.min(...v), max: Math.max(...v) });

function report(rounds, server, started) {
  const pick = f => rounds.map(f);
  const plus = f => rounds.flatMap(r => r.plusClicks.map(f));
  const kb = n => (n / 1000).toFixed(1);
  const rows = [
    // name, values, unit/format, goal text, test
    ['bytes of a first visit, gzip, all requests as sent (kB)', pick(r => r.serverBytes / 1000), v => v.toFixed(1), '≤ 500', v => v <= 500],
    ["bytes of a first visit, the page's own requests as received (CDP, kB)", pick(r => r.networkBytes / 1000), v => v.toFixed(1), '', null],
    ['navigation → start-up board on screen (ms)', pick(r => r.boardOnScreenMs), v => v.toFixed(0), '≤ 300', v => v <= 300],
    ['click on the countdown\'s plus → changed pixels on screen (ms; 5 clicks a round)', plus(c => c.screen), v => v.toFixed(1), '≤ 16.7', v => v <= 16.7],
    ['… of which the click → its first present (ms)', plus(c => c.present), v => v.toFixed(1), '', null],
    ['… of which the click → the page\'s first listener (ms)', plus(c => c.arrival), v => v.toFixed(1), '', null],
    ['first pick → changed pixels on screen (ms)', pick(r => r.pickClick.screen), v => v.toFixed(1), '≤ 16.7', v => v <= 16.7],
    ['… of which the pick → its first present (ms)', pick(r => r.pickClick.present), v => v.toFixed(1), '', null],
    [`CPU idle on the set-up screen, renderer, ${IDLE_S} s (% of a core)`, pick(r => r.idle.renderer), v => v.toFixed(2), '0', v => v < 0.05],
    [`CPU idle, all of Chromium's processes (% of a core)`, pick(r => r.idle.all), v => v.toFixed(2), '', null],
    [`CPU idle, an empty page: renderer / all of Chromium (% of a core)`, pick(r => r.emptyIdle.renderer), v => v.toFixed(2), '', null, pick(r => r.emptyIdle.all)],
    [`CPU during a spin, renderer, click → last wheel frame (% of a core)`, pick(r => r.spin.renderer), v => v.toFixed(1), '≤ 20', v => v <= 20],
    [`CPU during a spin, all of Chromium's processes (% of a core)`, pick(r => r.spin.all), v => v.toFixed(1), '', null],
    [`CPU during the countdown, renderer, ${COUNTDOWN_S} s (% of a core)`, pick(r => r.countdown.renderer), v => v.toFixed(1), '', null],
    [`CPU during the countdown, all of Chromium's processes (% of a core)`, pick(r => r.countdown.all), v => v.toFixed(1), '', null],
  ];
  const lines = [];
  lines.push(`Command: \`node bench/web/page_bench.js ${path.relative(process.cwd(), root) || '.'} --rounds ${ROUNDS} --idle-s ${IDLE_S}\` — ${rounds.length} rounds after a warm-up round, each in a fresh browser context; started ${started}.`);
  lines.push('');
  lines.push(`Machine: ${os.cpus()[0].model.trim()}, ${os.cpus().length} cores; ${execFileSync('/usr/bin/chromium', ['--version'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().split('\n')[0].replace(/ built on.*/, '')}, headless, --disable-gpu, 1100x800 viewport; load average at the end ${os.loadavg().map(x => x.toFixed(2)).join(' ')}.`);
  lines.push('');
  lines.push('| figure | median | min | max | goal | met? |');
  lines.push('|---|---|---|---|---|---|');
  for (const [name, values, fmt, goal, test, second] of rows) {
    // A second series (the whole browser beside the renderer) shares the row: "a / b".
    const s = stats(values), t = second && stats(second), both = k => fmt(s[k]) + (t ? ' / ' + fmt(t[k]) : '');
    lines.push(`| ${name} | ${both('median')} | ${both('min')} | ${both('max')} | ${goal || '–'} | ${test ? (test(s.median) ? 'yes' : 'no') : '–'} |`);
  }
  lines.push('');
  // The files of the first counted round (the same every round but for headers' digits), as the
  // server sent them; beside them what the page's own requests received (CDP), by file.
  const r = rounds[0];
  const received = new Map();
  for (const f of r.files) received.set(f.file, (received.get(f.file) || 0) + f.bytes);
  lines.push("Files of a first visit (round 1), as the server sent them, in order (the page's and a service worker's requests alike):");
  lines.push('');
  lines.push('| file | status | encoding | sent (kB) | received by the page (CDP, kB) | file as built (kB) | gzip -6 (kB) |');
  lines.push('|---|---|---|---|---|---|---|');
  const seen = new Set();
  for (const f of r.served) {
    const sizes = server.sizes(f.file);
    const page = seen.has(f.file) ? '' : (received.has(f.file) ? kb(received.get(f.file)) : '–');
    seen.add(f.file);
    lines.push(`| ${f.file} | ${f.status} | ${f.encoding || 'identity'} | ${kb(f.bytes)} | ${page} | ${sizes ? kb(sizes.raw) : '–'} | ${sizes ? kb(sizes.gz) : '–'} |`);
  }
  lines.push(`| **in all** | | | **${kb(r.serverBytes)}** | **${kb(r.networkBytes)}** | | |`);
  lines.push('');
  const files = Object.keys(rounds[0].fetchedMs);
  const at = (f, k) => median(pick(x => (x.fetchedMs[f] || [0, 0])[k])).toFixed(0);
  lines.push('Navigation start → each file asked for and received (medians): ' + files.map(f => `${f} ${at(f, 0)}–${at(f, 1)} ms`).join(', ') +
             (rounds[0].compileStartMs ? `; compiled in the page's script from ${median(pick(x => x.compileStartMs)).toFixed(0)} ms` : '') + `; the module instantiated at ${median(pick(x => x.instantiatedMs || 0)).toFixed(0)} ms; the first present at ${median(pick(x => x.firstPresentMs)).toFixed(0)} ms, on screen at ${median(pick(x => x.firstPresentOnScreenMs)).toFixed(0)} ms ` +
             `(the start-up board in the first presented frame in ${pick(x => x.firstPresentOnScreenMs === x.boardOnScreenMs).filter(Boolean).length} of ${rounds.length} rounds).`);
  lines.push('');
  const kinds = w => [...new Set(rounds.flatMap(x => Object.keys(x[w].byType)))].sort()
    .map(k => `${k} ${median(pick(x => x[w].byType[k] || 0)).toFixed(2)}`).join(', ');
  lines.push(`All of Chromium's CPU by process (medians, % of a core; "page" is the page's renderer): idle ${kinds('idle')}; spin ${kinds('spin')}; countdown ${kinds('countdown')}.`);
  lines.push('');
  lines.push(`Presents during the start-up: median ${median(pick(x => x.startPresents))}; during the idle window: ${pick(x => x.idlePresents).join(', ')}; the spin's wheel frames: median ${median(pick(x => x.wheelFrames))}, spin (click → last wheel frame) ${pick(x => x.spinMs.toFixed(0)).join(', ')} ms (${pick(x => x.wild).filter(Boolean).length} wild first cards); load event at median ${median(pick(x => x.loadEventMs)).toFixed(0)} ms.`);
  return lines.join('\n') + '\n';
}

(async () => {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const started = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
  const launch = () => puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
                                          args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  let browser = await launch();
  const rounds = [];
  try {
    for (let i = 0, failures = 0; i <= ROUNDS;) {   // round 0 warms the machine's caches and is not counted
      let r;
      try {
        r = await round(browser, server, base, i, i === 1);
      } catch (e) {
        // A round that fails (the browser gone, the page not answering) is run again, twice at
        // most in the whole run, in a new browser warmed by a round of its own; it is reported.
        console.error(`round ${i} failed: ${e.message}`);
        if (++failures > 2) throw e;
        await browser.close().catch(() => {});
        browser = await launch();
        await round(browser, server, base, -1, false);
        continue;
      }
      console.error(`round ${i}: ${(r.serverBytes / 1000).toFixed(1)} kB, board on screen ${r.boardOnScreenMs.toFixed(0)} ms, ` +
                    `clicks ${r.plusClicks.map(c => c.screen.toFixed(1)).join(' ')} pick ${r.pickClick.screen.toFixed(1)} ms, idle ${r.idle.renderer.toFixed(2)} %, spin ${r.spin.renderer.toFixed(1)} %, ` +
                    `countdown ${r.countdown.renderer.toFixed(1)} %${r.errors.length ? ', errors: ' + r.errors.join('; ') : ''}`);
      if (i > 0) rounds.push(r);
      ++i;
    }
  } finally {
    await browser.close().catch(() => {});
    server.close();
  }
  fs.writeFileSync(path.join(OUT, 'raw.json'), JSON.stringify(rounds, null, 1));
  const md = report(rounds, server, started);
  fs.writeFileSync(path.join(OUT, 'results.md'), md);
  process.stdout.write(md);
})().catch(e => { console.error(e); process.exit(1); });
