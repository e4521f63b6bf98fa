// The browser edition's start-up against a plain page that draws a 1024x768 canvas
// (plain_canvas.html beside this file), in the same run, alternating, with Debian's Chromium:
//   node bench/web/startup_bench.js BUILD_WEB_DIR [--runs N] [--out DIR] [--label NAME] [--no-lighthouse]
// (`make bench-web` runs it; docs/performance.md has the figures). Both pages are served two ways:
// by `make web`'s own server (hosts/browser/serve.py: the .br/.gz copies beside the files) and by
// a static host that gzips what it sends on the fly (no brotli, no copies needed).
//   - The board's first frame under a phone's conditions as Lighthouse's mobile preset sets them
//     (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, the processor 4x slower), applied
//     through the DevTools protocol with the cache and the service worker bypassed, in a fresh
//     context each time, 412x823 at DPR 1.75: from navigation start to the first animation frame
//     after the program's first putImageData on #board. The plain page's figure is its first
//     contentful paint (its canvas is drawn by the script in the document). Beside it the page's
//     own FCP, the longest task before its first paint and before the board, the layout shift
//     (CLS) and the bytes the page's requests received (encodedDataLength: headers and bodies).
//   - Lighthouse 12.2.3 (bench/web's package.json), performance only, mobile and desktop presets
//     with their own (simulated) throttling: score, FCP, LCP, TBT, CLS.
// N rounds (3 by default), each timing every page on every server once, then Lighthouse on each.
// Writes DIR/startup.md (the tables) and DIR/startup.json (every run); DIR is BUILD_WEB_DIR/bench.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));
const { ownServer } = require('./own_server.js');
const { markBoardFrame } = require('./board_frame.js');

const argv = process.argv.slice(2);
const opt = (name, fallback) => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : fallback; };
const root = path.resolve(argv[0] && !argv[0].startsWith('--') ? argv[0] : 'build-web');
const RUNS = parseInt(opt('runs', '3'), 10);
const OUT = path.resolve(opt('out', path.join(root, 'bench')));
const LABEL = opt('label', path.basename(root));
const LIGHTHOUSE = !argv.includes('--no-lighthouse');
const CHROME = process.env.CHROME_PATH || '/usr/bin/chromium';
const sleep = ms => new Promise(r => setTimeout(r, ms));
const median = a => { const s = a.filter(x => typeof x === 'number' && Number.isFinite(x)).sort((x, y) => x - y); return s.length ? s[s.length >> 1] : NaN; };

// The plain page is served from the build folder, as the game is.
fs.mkdirSync(OUT, { recursive: true });
fs.mkdirSync(path.join(root, 'bench'), { recursive: true });
fs.copyFileSync(path.join(__dirname, 'plain_canvas.html'), path.join(root, 'bench', 'plain_canvas.html'));
const PLAIN = 'bench/plain_canvas.html';

// A static host that compresses on the fly, gzip only (nginx's gzip on, for the types hosts list).
const kTypes = {
  '.html': ['text/html; charset=utf-8', true], '.js': ['text/javascript', true], '.json': ['application/json', true],
  '.webmanifest': ['application/manifest+json', true], '.svg': ['image/svg+xml', true], '.wasm': ['application/wasm', true],
  '.data': ['application/octet-stream', true], '.png': ['image/png', false], '.ttf': ['font/ttf', true], '.otf': ['font/otf', true],
};
function gzipHost() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    const [type, compress] = kTypes[path.extname(file)] || ['application/octet-stream', false];
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': type };
    if (compress) {
      headers.Vary = 'Accept-Encoding';
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) { body = zlib.gzipSync(body, { level: 6 }); headers['Content-Encoding'] = 'gzip'; }
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise(r => server.listen(0, '127.0.0.1', () => r({ base: 'http://127.0.0.1:' + server.address().port + '/', close: () => server.close() })));
}

// One load under the phone's conditions in a fresh context.
async function timeLoad(browser, url, isGame) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.emulate({ viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true },
                       userAgent: await browser.userAgent() });
  let bytes = 0;
  cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
  await page.evaluateOnNewDocument(() => {
    window.__t = { longtasks: [], cls: 0 };
    new PerformanceObserver(l => l.getEntries().forEach(e => window.__t.longtasks.push([e.startTime, e.duration]))).observe({ type: 'longtask', buffered: true });
    new PerformanceObserver(l => l.getEntries().forEach(e => { if (!e.hadRecentInput) window.__t.cls += e.value; })).observe({ type: 'layout-shift', buffered: true });
  });
  await page.evaluateOnNewDocument(markBoardFrame);
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(isGame ? 'window.__t.board' : 'performance.getEntriesByName("first-contentful-paint").length', { timeout: 120000 });
  await sleep(1500);
  const r = await page.evaluate(() => {
    const fcp = performance.getEntriesByName('first-contentful-paint')[0];
    const t = window.__t, before = at => Math.max(0, ...t.longtasks.filter(l => l[0] < at).map(l => l[1]));
    return { fcp: fcp ? fcp.startTime : null, board: t.board || null, cls: t.cls,
             longestBeforePaint: fcp ? before(fcp.startTime) : null, longestBeforeBoard: t.board ? before(t.board) : null };
  });
  r.bytes = bytes / 1000;   // KB
  await context.close();
  return r;
}

async function lighthouseRun(lighthouse, configs, port, url, preset) {
  const result = await lighthouse(url, { port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] }, configs[preset]);
  const a = result.lhr.audits;
  if (result.lhr.runtimeError) console.error('Lighthouse on ' + url + ': ' + JSON.stringify(result.lhr.runtimeError));
  return { score: result.lhr.categories.performance.score, fcp: a['first-contentful-paint'].numericValue,
           lcp: a['largest-contentful-paint'].numericValue, tbt: a['total-blocking-time'].numericValue,
           cls: a['cumulative-layout-shift'].numericValue, si: a['speed-index'].numericValue };
}

(async () => {
  const servers = { own: await ownServer(root), gzip: await gzipHost() };
  const browser = await puppeteer.launch({ executablePath: CHROME, headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--remote-debugging-port=0', '--autoplay-policy=user-gesture-required'] });
  const port = +new URL(browser.wsEndpoint()).port;
  let lighthouse, configs;
  if (LIGHTHOUSE) {
    lighthouse = (await import(path.join(__dirname, 'node_modules/lighthouse/core/index.js'))).default;
    configs = { mobile: undefined, desktop: (await import(path.join(__dirname, 'node_modules/lighthouse/core/config/desktop-config.js'))).default };
  }
  const chromium = await browser.version();
  const runs = [];
  try {
    for (let round = 0; round < RUNS; ++round) {
      for (const server of ['own', 'gzip']) {
        for (const [name, page] of [['plain', PLAIN], ['game', '']]) {
          const r = await timeLoad(browser, servers[server].base + page, name === 'game');
          runs.push({ round, kind: 'phone', server, page: name, ...r });
          console.log(JSON.stringify(runs[runs.length - 1]));
        }
      }
      if (!LIGHTHOUSE) continue;
      for (const server of ['own', 'gzip']) {
        for (const preset of ['mobile', 'desktop']) {
          for (const [name, page] of [['plain', PLAIN], ['game', '']]) {
            const r = await lighthouseRun(lighthouse, configs, port, servers[server].base + page, preset);
            runs.push({ round, kind: 'lighthouse-' + preset, server, page: name, ...r });
            console.log(JSON.stringify(runs[runs.length - 1]));
          }
        }
      }
    }
  } finally {
    await browser.close();
    servers.own.close();
    servers.gzip.close();
  }

  // Medians of the rounds, per server: the game, the plain page, their ratio.
  const pick = (kind, server, page, key) => median(runs.filter(r => r.kind === kind && r.server === server && r.page === page).map(r => r[key]));
  const n = (v, digits = 0) => Number.isNaN(v) ? '–' : v.toLocaleString('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
  const lines = ['Build: `' + LABEL + '`; medians of ' + RUNS + ' rounds, the pages alternating; ' + chromium + '.', '',
                 '| measure | server | Sumbrix | plain canvas page | ratio |', '|---|---|---|---|---|'];
  const serverName = { own: "make web's server", gzip: 'static host, gzip on the fly' };
  for (const server of ['own', 'gzip']) {
    const row = (what, kind, gameKey, plainKey, digits = 0, ratio = true) => {
      const g = pick(kind, server, 'game', gameKey), p = plainKey ? pick(kind, server, 'plain', plainKey) : NaN;
      lines.push('| ' + what + ' | ' + serverName[server] + ' | ' + n(g, digits) + ' | ' + (plainKey ? n(p, digits) : '') + ' | ' +
                 (ratio && plainKey ? (g / p).toFixed(2) + 'x' : '') + ' |');
    };
    row('phone: board\'s first frame (plain: first paint), ms', 'phone', 'board', 'fcp');
    row('phone: first contentful paint, ms', 'phone', 'fcp', 'fcp');
    row('phone: longest task before the first paint, ms', 'phone', 'longestBeforePaint', 'longestBeforePaint', 0, false);
    row('phone: longest task before the board, ms', 'phone', 'longestBeforeBoard', null);
    row('phone: layout shift (CLS)', 'phone', 'cls', 'cls', 3, false);
    row('phone: bytes received by the page, KB', 'phone', 'bytes', 'bytes', 1);
    if (LIGHTHOUSE) {
      for (const preset of ['mobile', 'desktop']) {
        const kind = 'lighthouse-' + preset;
        row('Lighthouse ' + preset + ': Performance', kind, 'score', 'score', 2, false);
        row('Lighthouse ' + preset + ': FCP, ms', kind, 'fcp', 'fcp');
        row('Lighthouse ' + preset + ': LCP, ms', kind, 'lcp', 'lcp');
        row('Lighthouse ' + preset + ': TBT, ms', kind, 'tbt', 'tbt', 0, false);
        row('Lighthouse ' + preset + ': CLS', kind, 'cls', 'cls', 3, false);
      }
    }
  }
  fs.writeFileSync(path.join(OUT, 'startup.json'), JSON.stringify(runs, null, 1));
  fs.writeFileSync(path.join(OUT, 'startup.md'), lines.join('\n') + '\n');
  console.log(lines.join('\n'));
})().catch(e => { console.error(e); process.exit(1); });
