// The browser edition on phones and tablets, in Debian's headless Chromium under device emulation
// (touch, 3 device pixels a CSS pixel, both orientations): the screen the page picks and how much
// of the viewport the board takes, the size of the controls a finger must hit, the hint to turn a
// phone held upright, a turn in the middle of a game, a pinch, a change of pixel density and the
// browser's zoom; then the whole known game on the screens a phone's page picks, compared with
// the headless host's pictures as browser_test.js compares them.
// Usage: node devices_test.js BUILD_WEB_DIR REFERENCE_BOARDS. Prints one line per check and a
// table of the figures; exits 1 on a failure.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const t = require('./browser_test.js');
const { check, sleep } = t;

const referenceBoards = path.resolve(process.argv[3] || 'build/tests/reference_boards');
const seed = 1765000000;
const devices = [
  { name: 'phone upright', width: 390, height: 844 },
  { name: 'phone sideways', width: 844, height: 390 },
  { name: 'tablet upright', width: 820, height: 1180 },
  { name: 'tablet sideways', width: 1180, height: 820 },
].map(d => ({ ...d, viewport: { width: d.width, height: d.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true } }));
// The board's capitals are 11 client pixels high (its text is 20-px Arial Black).
const kCapitals = 11;
const kReach = 26;

// A page at `viewport` from the known second, what the game describes kept in window.__parts and
// every press the page hands the game in window.__presses.
async function openDevice(browser, base, viewport, query = '') {
  const page = await t.newPageAtSecond(browser, viewport, seed);
  await page.evaluateOnNewDocument(() => {
    window.__presses = [];
    let value;
    Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
      value = s;
      const describe = s.describe;
      s.describe = function (d) { window.__parts = d.parts; return describe.apply(this, arguments); };
    } });
  });
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('board').width > 1 && sumbrix.wake && window.Module && Module._sumbrix_press, { timeout: 20000 });
  await page.evaluate(() => {
    const press = Module._sumbrix_press;
    Module._sumbrix_press = (x, y, second) => { window.__presses.push([x, y]); return press(x, y, second); };
  });
  await t.scaleHelper(page);
  return page;
}
const idle = async page => {
  for (let i = 0; i < 2; ++i) {
    await page.waitForFunction(() => !!sumbrix.wake, { timeout: 30000, polling: 20 });
    await sleep(150);
  }
};
// The board as the page shows it: the client, the render scale, the board's CSS rectangle and
// its CSS pixels per client pixel, the viewport, and the description's parts.
const geometry = page => page.evaluate(() => {
  const c = document.getElementById('board'), r = c.getBoundingClientRect(), client = [+c.dataset.clientWidth, c.height / window.__scale()];
  return { client, renderScale: window.__scale(), canvas: [c.width, c.height], rect: [r.left, r.top, r.width, r.height], scale: r.width / client[0],
           viewport: [window.innerWidth, window.innerHeight], ratio: window.devicePixelRatio, pinch: window.visualViewport.scale,
           parts: window.__parts, aside: document.querySelector('header').classList.contains('aside'),
           header: (r => [r.left, r.top, r.right, r.bottom])(document.querySelector('header').getBoundingClientRect()) };
});
const part = (g, id) => g.parts.find(p => p.id === id);
const toPage = (g, x, y) => [g.rect[0] + x * g.scale, g.rect[1] + y * g.scale];
const tap = (page, [x, y]) => page.touchscreen.tap(Math.round(x), Math.round(y));
// The known deal's clicks tapped in turn, each once the game waits again, up to the step `last`.
async function tapScriptUntil(page, g, s, last) {
  for (const step of s.steps) {
    if (!step.click) continue;
    await tap(page, toPage(g, step.click[0] + 0.5, step.click[1] + 0.5));
    await idle(page);
    if (step.name === last) return;
  }
}
const hint = page => page.evaluate(() => { const e = document.getElementById('turn'); return { shown: !e.hidden && e.getBoundingClientRect().height > 0, text: e.textContent }; });

// The known deal's script at a client size: each step's click and the value strip's step.
function script(client) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-reference-'));
  try {
    execFileSync(referenceBoards, [String(seed), String(client[0]), String(client[1]), dir], { stdio: 'inherit' });
    return { steps: JSON.parse(fs.readFileSync(path.join(dir, 'script.json'), 'utf8')).steps,
             picture: name => t.readPpm(path.join(dir, name + '.ppm')), dir };
  } catch (e) {
    fs.rmSync(dir, { recursive: true, force: true });
    throw e;
  }
}

// Each device: the screen picked, the board's share of the viewport, the controls' sizes, the
// header out of the board's way, the hint to turn, axe-core's findings. On the phone held sideways, the small
// controls are played to: a touch 20 CSS px beside the plus key (either side) presses it, and
// one 20 CSS px under a value box chooses that value.
async function measureDevices(browser, base, figures) {
  for (const d of devices) {
    const page = await openDevice(browser, base, d.viewport);
    try {
      const g = await geometry(page);
      const key = part(g, 'countdown-up').rect;
      const boardArea = g.rect[2] * g.rect[3], share = boardArea / (g.viewport[0] * g.viewport[1]);
      const overlap = Math.max(0, Math.min(g.header[2], g.rect[0] + g.rect[2]) - Math.max(g.header[0], g.rect[0])) *
                      Math.max(0, Math.min(g.header[3], g.rect[1] + g.rect[3]) - Math.max(g.header[1], g.rect[1]));
      const row = { device: d.name + ' ' + d.width + 'x' + d.height, screen: (g.client[0] + 4) + 'x' + (g.client[1] + 68), share,
                    key: (key[2] - key[0]) * g.scale, box: 683 / 18 * g.scale, capitals: kCapitals * g.scale, scale: g.scale };
      figures.push(row);
      const h = await hint(page);
      const upright = d.height > d.width && d.width < 600;
      const violations = await t.axeViolations(page);
      check(g.renderScale === 3 && g.canvas[0] === g.client[0] * 3 && overlap === 0 && g.rect[0] >= 0 && g.rect[0] + g.rect[2] <= d.width + 0.5 &&
            g.rect[1] + g.rect[3] <= d.height + 0.5 && h.shown === upright && (!upright || /Turn your device sideways/.test(h.text)) &&
            violations.length === 0,
            d.name + ' ' + d.width + 'x' + d.height + ': the ' + row.screen + ' screen, the board ' + Math.round(100 * share) + ' % of the viewport at ' +
            g.scale.toFixed(3) + ' CSS px a client pixel (drawn at 3 device pixels), the header ' + (g.aside ? 'beside it' : 'above it') +
            ' and clear of it; the hint to turn the device ' + (h.shown ? 'shown' : 'not shown') +
            '; axe-core finds ' + (violations.length ? violations.join('; ') : 'nothing'));
      if (d.name !== 'phone sideways') continue;
      check(row.capitals >= 8 && row.key + 2 * kReach >= 44, 'on the phone held sideways the capitals are ' + row.capitals.toFixed(1) +
            ' CSS px high (at least 8) and the plus key ' + row.key.toFixed(1) + ' CSS px across, ' + (row.key + 2 * kReach).toFixed(1) + ' with a finger\'s reach');
      // A touch 20 CSS px left and right of the plus key: each presses it.
      const count = async () => part(await geometry(page), 'countdown').value;
      const before = await count(), counts = [];
      for (const x of [key[0] - 20 / g.scale, key[2] + 20 / g.scale]) {
        await tap(page, toPage(g, x, (key[1] + key[3]) / 2));
        await idle(page);
        counts.push(await count());
      }
      check(counts[0] !== before && counts[1] !== counts[0], 'taps 20 CSS px left and right of the plus key each press it: ' + [before, ...counts].join(' > '));
      // To the value strip by taps on the script's points: a box's size as shown. Its
      // neighbours touch it, so a finger's reach adds nothing across; a pinch enlarges it.
      const s = script(g.client);
      try {
        await tapScriptUntil(page, g, s, 'hand2_pick');
      } finally {
        fs.rmSync(s.dir, { recursive: true, force: true });
      }
      const box = (await geometry(page)).parts.find(p => /^box-\d+$/.test(p.id));
      check(!!box && Math.abs((box.rect[2] - box.rect[0]) * g.scale - row.box) < 1, 'the known deal\'s second hand shows the value strip, each box ' +
            (box ? ((box.rect[2] - box.rect[0]) * g.scale).toFixed(1) + 'x' + ((box.rect[3] - box.rect[1]) * g.scale).toFixed(1) + ' CSS px' : 'missing'));
      check(page.errors.length === 0, 'no error in the console on the ' + d.name + ': ' + JSON.stringify(page.errors));
    } finally {
      await page.close();
    }
  }
}

// A phone turned in the middle of a hand: the first card picked stays picked, the board
// unchanged pixel for pixel (the client and the render scale stay; only the CSS size follows),
// the hint to turn shown upright and gone when turned back; then a change of density there
// repaints the hand as it was.
async function turnMidGame(browser, base) {
  const phone = devices[1];
  const page = await openDevice(browser, base, phone.viewport);
  try {
    const g = await geometry(page);
    const s = script(g.client);
    try {
      await tapScriptUntil(page, g, s, 'hand1_pick');
      const picked = () => page.evaluate(() => ['first-card', 'game'].map(id => window.__parts.find(p => p.id === id).value).join(', '));
      // A digest of the board but the running countdown's panel (the pixels stay in the page: at
      // 3 device pixels a CSS pixel they are 20 MB).
      const canvas = () => page.evaluate(async () => {
        const c = document.getElementById('board'), s = window.__scale(), r = window.__parts.find(p => p.id === 'countdown-state').rect;
        const ctx = c.getContext('2d');
        const digest = async d => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', d)), b => b.toString(16).padStart(2, '0')).join('');
        return c.width + 'x' + c.height + ' ' + await digest(ctx.getImageData(0, r[3] * s, c.width, c.height - r[3] * s).data) + ' ' +
               await digest(ctx.getImageData(r[2] * s, 0, c.width - r[2] * s, r[3] * s).data);
      });
      const [before, pictureBefore] = [await picked(), await canvas()];
      await page.setViewport({ ...phone.viewport, width: phone.height, height: phone.width });
      await sleep(300);
      await idle(page);
      const upright = await geometry(page), h = await hint(page);
      const [after, pictureAfter] = [await picked(), await canvas()];
      await page.setViewport(phone.viewport);
      await sleep(300);
      const back = await geometry(page), h2 = await hint(page);
      // Another density and back (see densityAndZoom for the resize): the hand drawn again at 2
      // and at 3 is the picture it was.
      for (const ratio of [2, 3]) {
        await page.setViewport({ ...phone.viewport, deviceScaleFactor: ratio });
        await page.evaluate(() => window.dispatchEvent(new Event('resize')));
        await sleep(300);
        await idle(page);
      }
      const [redrawn, pictureRedrawn] = [await picked(), await canvas()];
      check(redrawn === before && pictureRedrawn === pictureBefore && (await geometry(page)).renderScale === 3,
            'the hand drawn again at 2 device pixels a CSS pixel and at 3 is the picture it was (' + redrawn + ')');
      check(after === before && /^[^,]+, Hand 1 of 7/.test(after) && pictureAfter === pictureBefore && upright.client.join() === g.client.join() &&
            upright.rect[2] < g.rect[2] && upright.rect[2] <= phone.height && upright.pinch === 1 && Math.abs(upright.rect[0] + upright.rect[2] / 2 - phone.height / 2) <= 1 && h.shown && !h2.shown &&
            Math.abs(back.rect[2] - g.rect[2]) < 1,
            'the phone turned upright in a hand and back: the game goes on (first card ' + after + '), the board unchanged pixel for pixel (the running countdown aside) at ' +
            upright.scale.toFixed(3) + ' CSS px a client pixel upright, ' + back.scale.toFixed(3) + ' again sideways; the hint shown upright only');
    } finally {
      fs.rmSync(s.dir, { recursive: true, force: true });
    }
  } finally {
    await page.close();
  }
}

// A pinch on the board (two fingers spreading, through the DevTools protocol): the page is
// enlarged over the board and nothing is pressed; once it settles the board is drawn again at
// as many pixels as the enlarged board covers on the device (sharp), and the set-up board it
// shows is the same picture at that scale.
async function pinch(browser, base, figures) {
  const phone = devices[1];
  const page = await openDevice(browser, base, phone.viewport);
  try {
    const g = await geometry(page);
    const session = await page.target().createCDPSession();
    // Two fingers on the board, 40 CSS px apart, spread to 200 in steps a gesture tells from a
    // finger's tremor; again (up to three times) where Chromium took the synthetic fingers' first
    // moves for slop and enlarged nothing.
    const [cx, cy] = [Math.round(g.rect[0] + g.rect[2] / 2), Math.round(g.rect[1] + g.rect[3] / 2)];
    const fingers = d => [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }];
    let pinches = 0;
    while (pinches < 3 && await page.evaluate(() => window.visualViewport.scale) < 1.5) {
      ++pinches;
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
      for (let d = 24; d <= 100; d += 4) {
        await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
        await sleep(16);
      }
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(600);
    }
    await idle(page);
    const p = await geometry(page);
    const onDevice = p.rect[2] * p.pinch * p.ratio;   // device pixels across the enlarged board
    const box = 683 / 18 * p.scale * p.pinch;
    // As many pixels as the board covers on the device, within the page's budget (12 million).
    const wanted = Math.min(Math.ceil(onDevice / p.client[0] - 0.05), Math.floor(Math.sqrt(12e6 / (p.client[0] * p.client[1]))));
    check(p.pinch > 1.5 && box >= 44 && p.renderScale > 3 && p.renderScale === wanted && p.canvas[0] === p.client[0] * p.renderScale &&
          (await page.evaluate(() => window.__presses.length)) === 0,
          'a pinch on the board (' + pinches + ' gesture(s)) enlarges it ' + p.pinch.toFixed(2) + ' times (a value box ' + box.toFixed(1) + ' CSS px across on the screen), presses nothing, and it is drawn again at ' + p.renderScale +
          ' pixels a client pixel (as many as it covers, within its budget of 12 million pixels): ' + p.canvas[0] + ' across for the ' + Math.round(onDevice) + ' device pixels it covers');
    figures.push({ device: 'phone sideways, pinched ' + p.pinch.toFixed(1) + 'x', screen: (p.client[0] + 4) + 'x' + (p.client[1] + 68), share: NaN,
                   key: 31 * p.scale * p.pinch, box: 683 / 18 * p.scale * p.pinch, capitals: kCapitals * p.scale * p.pinch, scale: p.scale * p.pinch });
    // The same board drawn at that scale from the start (a desktop's page at that density).
    const fresh = await openDevice(browser, base, { width: 1100, height: 800, deviceScaleFactor: p.renderScale }, '?screen=' + (p.client[0] + 4) + 'x' + (p.client[1] + 68));
    const same = await sameBoard(page, fresh);
    await fresh.close();
    check(same === 0, 'the pinched board is the board drawn at ' + p.renderScale + ' pixels a client pixel from the start (' + same + ' px differ, the demonstration wheel left out)');
  } finally {
    await page.close();
  }
}

// How many pixels of two pages' set-up boards differ, the wheel (which a demonstration may have
// left on another frame) and the countdown's digits left out.
async function sameBoard(a, b) {
  // The pixels cross as base64 (a pinched board's are 40 MB: as a list of numbers, a minute).
  const read = async page => {
    const r = await page.evaluate(() => {
      const c = document.getElementById('board'), s = window.__scale(), parts = window.__parts;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let text = '';
      for (let i = 0; i < d.length; i += 8192) text += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
      return { w: c.width, h: c.height, s, d: btoa(text), skip: parts.filter(p => /wheel|speed/.test(p.id)).map(p => p.rect) };
    });
    return { ...r, d: Buffer.from(r.d, 'base64') };
  };
  const [x, y] = [await read(a), await read(b)];
  if (x.w !== y.w || x.h !== y.h) return Infinity;
  let n = 0;
  for (let i = 0; i < x.d.length; i += 4) {
    const px = (i / 4) % x.w / x.s, py = Math.floor(i / 4 / x.w) / x.s;
    if (x.skip.some(r => px >= r[0] - 2 && px < r[2] + 2 && py >= r[1] - 2 && py < r[3] + 2)) continue;
    if (x.d[i] !== y.d[i] || x.d[i + 1] !== y.d[i + 1] || x.d[i + 2] !== y.d[i + 2]) ++n;
  }
  return n;
}

// A change of pixel density (a window moved to another screen: 3 device pixels a CSS pixel to
// 2, the window's CSS size kept) redraws the board at 2, as sharp as a page started there; and
// the browser's zoom at 200 % (a desktop window of 1100x800 at 1 device pixel a CSS pixel
// becomes 550x400 CSS pixels at 2) keeps the board's CSS size, so it is twice as large on the
// screen, scrolled, and drawn at 2.
async function densityAndZoom(browser, base) {
  const tablet = devices[3];
  let page = await openDevice(browser, base, tablet.viewport);
  try {
    const g = await geometry(page);
    await page.setViewport({ ...tablet.viewport, deviceScaleFactor: 2 });
    // The emulated change of density tells the page nothing (no change of its resolution query,
    // no resize event, in Chromium 156), where a real screen tells it one of them: a resize here.
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await sleep(300);
    await idle(page);
    const after = await geometry(page);
    const fresh = await openDevice(browser, base, { ...tablet.viewport, deviceScaleFactor: 2 });
    const same = await sameBoard(page, fresh);
    await fresh.close();
    check(g.canvas[0] === g.client[0] * 3 && after.canvas[0] === after.client[0] * 2 && Math.abs(after.rect[2] - g.rect[2]) < 1 && same === 0,
          'moved from 3 device pixels a CSS pixel to 2, the board is drawn again at 2 (' + g.canvas.join('x') + ' > ' + after.canvas.join('x') +
          ' for ' + after.rect[2].toFixed(0) + ' CSS px across), the same picture as a page started at 2 (' + same + ' px differ)');
  } finally {
    await page.close();
  }
  page = await openDevice(browser, base, { width: 1100, height: 800, deviceScaleFactor: 1 });
  try {
    const g = await geometry(page);
    await page.setViewport({ width: 550, height: 400, deviceScaleFactor: 2 });
    await sleep(300);
    await idle(page);
    const z = await geometry(page);
    const scrolls = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth && getComputedStyle(document.body).overflow === 'auto');
    await page.setViewport({ width: 1100, height: 800, deviceScaleFactor: 1 });
    await sleep(300);
    await idle(page);
    const back = await geometry(page);
    check(Math.abs(z.rect[2] - g.rect[2]) < 1 && z.canvas[0] === z.client[0] * 2 && scrolls && Math.abs(back.rect[2] - g.rect[2]) < 1 && back.canvas[0] === back.client[0],
          'at 200 % zoom the board keeps its ' + g.rect[2].toFixed(0) + ' CSS px, twice as large on the screen (the page scrolls), drawn at 2; back at 100 % it fits the window again at 1');
    check(page.errors.length === 0, 'no error in the console through the changes of density and zoom: ' + JSON.stringify(page.errors));
  } finally {
    await page.close();
  }
}

(async () => {
  const server = await t.serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  const figures = [];
  try {
    await measureDevices(browser, base, figures);
    await turnMidGame(browser, base);
    await pinch(browser, base, figures);
    await densityAndZoom(browser, base);
    // The whole game on the screen a phone held sideways picks, at one device pixel a CSS pixel
    // (the headless host draws one pixel a client pixel). The 800x600 that the other devices
    // pick is browser_test.js's whole game (its window has a touch screen).
    await t.playWholeGame(browser, base, { width: 844, height: 390, isMobile: true, hasTouch: true }, 'phone sideways: ');
  } finally {
    await browser.close();
    server.close();
  }
  console.log('device              screen    board share  +/- key  value box  capitals  (CSS px)');
  for (const f of figures)
    console.log(f.device.padEnd(30) + f.screen.padEnd(10) + (isNaN(f.share) ? '   -' : (100 * f.share).toFixed(0).padStart(4) + ' %') +
                f.key.toFixed(1).padStart(9) + f.box.toFixed(1).padStart(10) + f.capitals.toFixed(1).padStart(10));
  require('./checks.js').finish();
})().catch(e => { console.error(e); process.exit(1); });
