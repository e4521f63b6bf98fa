// Where the browser edition's start-up spends its main thread, under a phone's processor:
//   node bench/web/startup_trace.js BUILD_WEB_DIR [--runs N] [--rate R] [--dpr D] [--top K]
// Loads the page from `make web`'s server (hosts/browser/serve.py) in Debian's headless Chromium,
// the processor R times slower (4 by default, Lighthouse's mobile preset), 412x823 at DPR D
// (1.75), in a fresh context with the cache and the service worker bypassed, and records a
// DevTools performance trace until 1.5 s after the board's first frame. Prints, per run, the
// renderer's main-thread tasks of 20 ms or more until then (start and length, ms from navigation
// start) with the K functions (16) that took most of each (self time, from the trace's CPU
// profile samples: a program linked with --profiling-funcs shows its own functions' names), the
// board's first frame, and Lighthouse's measure of blocking: the sum over tasks of what each
// takes beyond 50 ms, from the first paint to the board.
'use strict';
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));
const { ownServer } = require('./own_server.js');
const { markBoardFrame } = require('./board_frame.js');

const argv = process.argv.slice(2);
const opt = (name, fallback) => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : fallback; };
const root = path.resolve(argv[0] && !argv[0].startsWith('--') ? argv[0] : 'build-web');
const RUNS = parseInt(opt('runs', '1'), 10);
const RATE = parseFloat(opt('rate', '4'));
const DPR = parseFloat(opt('dpr', '1.75'));
const TOP = parseInt(opt('top', '16'), 10);
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The renderer's main thread: its tasks, and its CPU profile's samples as [time, function].
function mainThread(events) {
  const named = events.filter(e => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  // The page's renderer is the one whose main thread ran the navigation's document.
  const withDoc = named.find(t => events.some(e => e.pid === t.pid && e.tid === t.tid && e.name === 'ParseHTML')) || named[0];
  const { pid, tid } = withDoc;
  const tasks = events.filter(e => e.pid === pid && e.tid === tid && e.name === 'RunTask' && e.ph === 'X')
    .map(e => ({ ts: e.ts, dur: e.dur }));
  // The CPU profile's samples: times count from the profile's start, in the trace's clock.
  const samples = [], nodes = new Map();
  const profile = events.find(e => e.pid === pid && e.name === 'Profile');
  let at = profile ? profile.args.data.startTime : 0;
  for (const e of events) {
    if (!profile || e.pid !== pid || e.name !== 'ProfileChunk' || e.id !== profile.id) continue;
    const d = e.args.data.cpuProfile || {};
    for (const n of d.nodes || []) nodes.set(n.id, n.callFrame.functionName || '(' + (n.callFrame.url || 'anonymous').split('/').pop() + ')');
    const deltas = e.args.data.timeDeltas || [];
    (d.samples || []).forEach((id, i) => { at += deltas[i]; samples.push([at, id]); });
  }
  return { tasks, samples, nodes };
}

async function traceOnce(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: RATE });
  await page.emulate({ viewport: { width: 412, height: 823, deviceScaleFactor: DPR, isMobile: true, hasTouch: true },
                       userAgent: await browser.userAgent() });
  await page.evaluateOnNewDocument(markBoardFrame);
  await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8.execute',
                                          'disabled-by-default-v8.cpu_profiler', 'blink.user_timing', 'loading'] });
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction('window.__t.board', { timeout: 120000 });
  await sleep(1500);
  const t = await page.evaluate(() => ({ board: window.__t.board, put: window.__t.put, origin: performance.timeOrigin,
                                         fcp: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime }));
  const events = JSON.parse(await page.tracing.stop()).traceEvents;
  await context.close();
  const nav = events.find(e => e.name === 'navigationStart' && e.args && e.args.data && e.args.data.isLoadingMainFrame && /^http/.test(e.args.data.documentLoaderURL || ''))
    || events.find(e => e.name === 'navigationStart');
  const zero = nav.ts;
  const { tasks, samples, nodes } = mainThread(events);
  const ms = us => (us - zero) / 1000;
  const lines = [];
  let blocking = 0;
  for (const task of tasks) {
    const start = ms(task.ts), length = task.dur / 1000;
    if (start > t.board + 1) break;
    if (t.fcp !== undefined && start >= t.fcp) blocking += Math.max(0, length - 50);
    if (length < 20) continue;
    const self = new Map();
    let previous = null;
    for (const [at, id] of samples) {
      if (at < task.ts || at > task.ts + task.dur) { previous = null; continue; }
      if (previous !== null) { const name = nodes.get(id) || '?'; self.set(name, (self.get(name) || 0) + (at - previous) / 1000); }
      previous = at;
    }
    const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, TOP).map(([n, v]) => '    ' + v.toFixed(1).padStart(7) + ' ms  ' + n);
    lines.push('  task at ' + start.toFixed(0) + ' ms, ' + length.toFixed(1) + ' ms', ...top);
  }
  return { board: t.board, put: t.put, fcp: t.fcp, blocking, lines };
}

(async () => {
  const server = await ownServer(root);
  const browser = await puppeteer.launch({ executablePath: process.env.CHROME_PATH || '/usr/bin/chromium', headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  try {
    for (let run = 0; run < RUNS; ++run) {
      const r = await traceOnce(browser, server.base);
      console.log('run ' + (run + 1) + ': first paint ' + (r.fcp || 0).toFixed(0) + ' ms, first put ' + r.put.toFixed(0) +
                  ' ms, board ' + r.board.toFixed(0) + ' ms; blocking beyond 50 ms a task from the first paint to the board: ' +
                  r.blocking.toFixed(0) + ' ms');
      console.log(r.lines.join('\n'));
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch(e => { console.error(e); process.exit(1); });
