// The browser edition in Debian's headless Chromium, driven over the DevTools protocol
// (puppeteer-core): the page served by a plain static server, played as a player would.
// A whole game is played from a known deal and compared, step by step, with the pictures the
// headless host draws of the same game (reference_boards, from the plain build); then again with
// the keys alone, the accessibility tree, the status line's words and axe-core's findings checked
// as well.
// Usage: node browser_test.js BUILD_WEB_DIR REFERENCE_BOARDS. Prints one line per check; exits 1
// on a failure.
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile, execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const referenceBoards = path.resolve(process.argv[3] || 'build/tests/reference_boards');
const { kTypes, check, failed, finish, sleep } = require('./checks.js');

// A plain static server: files by path, nothing else (no special headers).
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(r => server.listen(0, '127.0.0.1', () => r(server)));
}

// A new page whose console errors and uncaught exceptions are collected in page.errors.
async function newPage(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', e => page.errors.push(String(e)));
  return page;
}

// A new page whose clock reads `seed` seconds when the game first asks it (to seed its deal), and
// runs on from there.
async function newPageAtSecond(browser, viewport, seed) {
  const page = await newPage(browser, viewport);
  await page.evaluateOnNewDocument(seed => {
    let start = null;
    Date.now = () => { if (start === null) start = performance.now(); return seed * 1000 + Math.floor(performance.now() - start); };
  }, seed);
  return page;
}

async function open(browser, base, query, record) {
  const page = await newPage(browser, { width: 1100, height: 800 });
  if (record) {
    await page.evaluateOnNewDocument(() => {
      window.__prints = 0;
      window.print = () => { window.__prints++; };
      window.__plays = [];
      // The page's object, wrapped as it is made: the program starts before the document's
      // parse is done.
      let value;
      Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
        value = s;
        const play = s.play;
        s.play = function (ptr, count) { window.__plays.push(count); return play.apply(this, arguments); };
      } });
    });
  }
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('board') && document.getElementById('board').width > 1 ||
                             document.getElementById('message'), { timeout: 20000 });
  await sleep(500);
  return page;
}

// The page point over client pixel (x, y), and the canvas's pixels of a client rectangle.
const at = (page, x, y) => page.evaluate((x, y) => {
  const c = document.getElementById('board'), r = c.getBoundingClientRect();
  return [r.left + (x + 0.5) * r.width / (c.width / window.__scale()), r.top + (y + 0.5) * r.height / (c.height / window.__scale())];
}, x, y);
const pixels = (page, x, y, w, h) => page.evaluate((x, y, w, h) => {
  const c = document.getElementById('board'), s = window.__scale();
  return Array.from(c.getContext('2d').getImageData(x * s, y * s, w * s, h * s).data).join(',');
}, x, y, w, h);
const inked = (page, x, y, w, h) => page.evaluate((x, y, w, h) => {
  const c = document.getElementById('board'), s = window.__scale();
  const d = c.getContext('2d').getImageData(x * s, y * s, w * s, h * s).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2] < 720;
  return n;
}, x, y, w, h);
async function scaleHelper(page) {
  await page.evaluate(() => { window.__scale = () => { const c = document.getElementById('board'); return Math.round(c.width / parseInt(c.dataset.clientWidth || c.width)); }; });
}

// A P6 picture as written by reference_boards: width, height and RGB bytes.
function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(file + ' is not a P6 picture');
  return { width: +header[1], height: +header[2], rgb: data.subarray(header[0].length) };
}

// The canvas against a reference picture, the rectangles `skip` left out: how many pixels
// differ, and the box around them.
async function differences(page, ref, skip) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('board');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < d.length; i += 8192) text += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(text);
  }), 'base64');
  let n = 0, box = null;
  for (let y = 0; y < ref.height; ++y) {
    for (let x = 0; x < ref.width; ++x) {
      if (skip.some(r => x >= r[0] && x < r[2] && y >= r[1] && y < r[3])) continue;
      const i = y * ref.width + x;
      if (rgba[4 * i] !== ref.rgb[3 * i] || rgba[4 * i + 1] !== ref.rgb[3 * i + 1] || rgba[4 * i + 2] !== ref.rgb[3 * i + 2]) {
        ++n;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
      }
    }
  }
  return { n, box };
}

// Consecutive repeats as one: a spin's clicks are as many as the frames the real clock let it
// show, which the headless host's driven clock does not match.
const collapse = list => list.filter((v, i) => i === 0 || v !== list[i - 1]);

// A whole game from a known deal: time() reads a chosen second when the game seeds its deal (the
// page's clock runs on from there), the same game is played on the headless host, and the page
// must show its pictures after every click. Recorded in the page: every sound asked for (at the
// page's audio layer) and, at each present over the wheel, the wheel's and the countdown's pixels.
async function playWholeGame(browser, base, viewport = { width: 1100, height: 800, hasTouch: true }, where = '') {
  const seed = 1765000000;
  const page = await newPageAtSecond(browser, viewport, seed);
  await page.evaluateOnNewDocument(() => {
    window.__plays = [];
    window.__playHashes = [];   // FNV-1a over the samples handed to the voice, as reference_boards hashes them
    window.__spin = [];
    window.__prints = 0;
    window.print = () => { window.__prints++; };
    const hash = (c, r) => {
      const d = c.getContext('2d').getImageData(r[0], r[1], r[2] - r[0], r[3] - r[1]).data;
      let h = 2166136261;
      for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
      return h >>> 0;
    };
    let value;   // the page's object, wrapped as it is made (the program starts within the parse)
    Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
      value = s;
      const play = s.play, present = s.present;
      s.play = function (ptr, count) {
        window.__plays.push(count);
        let h = 2166136261;
        for (let i = 0; i < count; ++i) h = Math.imul(h ^ (HEAP16[(ptr >> 1) + i] & 0xffff), 16777619);
        window.__playHashes.push(h >>> 0);
        return play.apply(this, arguments);
      };
      s.present = function (ptr, stride, x, y, w, h) {
        present.apply(this, arguments);
        const r = window.__rects;
        if (r && x < r.wheel[2] && x + w > r.wheel[0] && y < r.wheel[3] && y + h > r.wheel[1]) {
          const c = document.getElementById('board');
          window.__spin.push({ wheel: hash(c, r.wheel), countdown: hash(c, r.countdown), plays: window.__plays.length });
        }
      };
    } });
  });
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('board').width > 1 && sumbrix.wake, { timeout: 20000 });
  await scaleHelper(page);
  const client = await page.evaluate(() => { const c = document.getElementById('board'); return [+c.dataset.clientWidth, c.height / window.__scale()]; });

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-reference-'));
  try {
    execFileSync(referenceBoards, [String(seed), String(client[0]), String(client[1]), dir], { stdio: 'inherit' });
    const script = JSON.parse(fs.readFileSync(path.join(dir, 'script.json'), 'utf8'));
    await page.evaluate((wheel, countdown) => { window.__rects = { wheel, countdown }; }, script.wheel, script.countdown);
    const idle = async () => {   // the pump waits for the player again (no handler is running)
      for (let i = 0; i < 2; ++i) {
        await page.waitForFunction(() => !!sumbrix.wake, { timeout: 30000, polling: 20 });
        await sleep(150);   // and a countdown tick has passed: the click-rate guard lets a click through
      }
    };
    const mismatched = [];
    const spins = [];
    const session = await page.target().createCDPSession();
    const frozen = [];
    const playsAt = [];   // where each step's sounds start in the page's record
    for (const step of script.steps) {
      playsAt.push(step.click ? await page.evaluate(() => window.__plays.length) : 0);   // the first: since the load
      if (step.afterTimeUp) {   // the countdown runs out: its sound is asked for
        const before = await page.evaluate(() => window.__plays.length);
        await page.waitForFunction(n => window.__plays.length > n, { timeout: 60000, polling: 100 }, before);
      }
      const spinFrom = await page.evaluate(() => window.__spin.length);
      if (step.click) {
        const [x, y] = await at(page, step.click[0], step.click[1]);
        // The countdown's plus is touched, not clicked: a touch is one left press (its digits,
        // compared while the countdown stands, would show a second one).
        if (step.name === 'countdown_up') await page.touchscreen.tap(x, y);
        else await page.mouse.click(x, y);
      }
      // The page frozen for 2 s, as a browser freezes a hidden tab, in the middle of a spin
      // and while the countdown runs: the game must go on from where it was.
      if (step.name === 'hand3_pick' || step.name === 'hand4_done') {
        await sleep(500);
        await session.send('Page.setWebLifecycleState', { state: 'frozen' });
        await sleep(2000);
        await session.send('Page.setWebLifecycleState', { state: 'active' });
        frozen.push(step.name);
      }
      await idle();
      const spin = await page.evaluate(n => window.__spin.slice(n), spinFrom);
      if (spin.length > 2) spins.push({ name: step.name, frames: spin });
      let d = await differences(page, readPpm(path.join(dir, step.name + '.ppm')), step.skip);
      if (d.n) mismatched.push(step.name + ': ' + d.n + ' px in ' + JSON.stringify(d.box));
      if (step.name === 'hand1_done') {   // Ctrl+P during play: nothing printed, nothing changed
        await page.keyboard.down('Control'); await page.keyboard.press('KeyP'); await page.keyboard.up('Control');
        await sleep(300);
        d = await differences(page, readPpm(path.join(dir, step.name + '.ppm')), step.skip);
        check(d.n === 0 && await page.evaluate(() => window.__prints) === 0, 'Ctrl+P during play prints nothing and changes nothing on the board');
      }
    }
    check(mismatched.length === 0, where + 'a whole game from a known deal on a ' + client.join('x') + ' client (' + script.steps.map(s => s.name).join(', ') +
          ') shows after every click (one of them a touch) exactly what the headless host draws, but for the running countdown\'s digits and a demonstration spin\'s last frame; the page frozen for 2 s during ' + frozen.join(' and ') +
          (mismatched.length ? ': ' + mismatched.join('; ') : ''));

    // The spins: at least six frames each (a wheel frame is ~20 to 100 ms of a 3 s spin), one
    // fixed cycle of pictures (each frame always followed by the same one; the resting frame
    // last), a click asked for with each frame shown, and the countdown still throughout.
    const notes = [];
    for (const { name, frames } of spins) {
      const shown = collapse(frames.map(f => f.wheel));
      const next = new Map();
      let cycle = true;
      for (let i = 0; i + 2 < shown.length; ++i) {
        if (next.has(shown[i]) && next.get(shown[i]) !== shown[i + 1]) cycle = false;
        next.set(shown[i], shown[i + 1]);
      }
      const clicks = frames[frames.length - 1].plays - frames[0].plays;
      const still = new Set(frames.map(f => f.countdown)).size === 1;
      if (shown.length < 6 || !cycle || !still || Math.abs(clicks - (shown.length - 1)) > 1)
        notes.push(name + ': ' + shown.length + ' frames, cycle ' + cycle + ', ' + clicks + ' clicks, countdown still ' + still);
    }
    // The headless game's spins: the steps whose sounds repeat (a click per frame).
    const spinSteps = script.steps.filter(s => s.sounds.length > collapse(s.sounds).length).map(s => s.name);
    check(JSON.stringify(spins.map(s => s.name)) === JSON.stringify(spinSteps) && notes.length === 0, spins.length + ' spins (' + spins.map(s => collapse(s.frames.map(f => f.wheel)).length).join(', ') +
          ' frames): the wheel turns through one cycle of frames, a click with each, the countdown still' + (notes.length ? ': ' + notes.join('; ') : ''));

    // The sounds, in order: what the headless host asked for, a spin's clicks counted once.
    const ids = Object.fromEntries(Object.entries(script.samples).map(([id, count]) => [count, +id]));
    const plays = (await page.evaluate(() => window.__plays)).map(count => ids[count] || 'a sound of ' + count + ' samples');
    const said = list => list.length ? list.join(' ') : '-';
    const heard = script.steps.map((s, i) => s.name + ': ' + said(collapse(plays.slice(playsAt[i], playsAt[i + 1]))));
    const expected = script.steps.map(s => s.name + ': ' + said(collapse(s.sounds)));
    check(JSON.stringify(heard) === JSON.stringify(expected), 'the sounds asked for, step by step: ' + heard.join(', ') +
          (JSON.stringify(heard) === JSON.stringify(expected) ? '' : ' (expected ' + expected.join(', ') + ')'));
    // The samples the voice is handed are the sounds' own: the late file (sounds.bin) has arrived
    // and been summed back. Not the set-up's start-up sound, asked for with the first board,
    // before the file is fetched (silent then, as the page plays nothing before a press).
    const hashes = await page.evaluate(() => window.__playHashes);
    const wrong = [];
    for (let i = playsAt[1]; i < hashes.length; ++i) {
      if (hashes[i] !== script.sampleHashes[plays[i]]) wrong.push(plays[i] + ' (play ' + i + ')');
    }
    check(hashes.length > playsAt[1] && wrong.length === 0, 'every sound after the set-up is its own samples (' + (hashes.length - playsAt[1]) +
          ' plays)' + (wrong.length ? ': wrong: ' + wrong.join(', ') : ''));
    check(page.errors.length === 0, 'no error in the console during the game: ' + JSON.stringify(page.errors));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
    await page.close();
  }
}

// Touches on a phone held sideways (844x390 at 3 device pixels a CSS pixel), where the set-up's
// plus and minus keys and the value boxes are a third of a finger: a tap near one small button
// and no other control takes it (at its centre); a mouse click at the same place, a tap within
// reach of two boxes, a tap on a card and one far from every control reach the game as they
// came. What the page hands the game is recorded at Module._sumbrix_press, what the game made
// of it read from its description and the canvas.
async function touchesNearControls(browser, base) {
  const seed = 1765000000;
  const page = await newPageAtSecond(browser, { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true }, seed);
  await page.evaluateOnNewDocument(() => {
    window.__plays = [];
    let value;
    Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
      value = s;
      const play = s.play, describe = s.describe;
      s.play = function (ptr, count) { window.__plays.push(count); return play.apply(this, arguments); };
      s.describe = function (d) { window.__parts = d.parts; return describe.apply(this, arguments); };
    } });
  });
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('board').width > 1 && sumbrix.wake, { timeout: 20000 });
  await scaleHelper(page);
  await page.evaluate(() => {
    window.__presses = [];
    // The loader binds an export to Module on its first call: a new binding goes behind the record.
    let press = Module._sumbrix_press;
    const recorded = (x, y, second) => { window.__presses.push([x, y]); return press(x, y, second); };
    Object.defineProperty(Module, '_sumbrix_press', { configurable: true, get: () => recorded, set: f => { press = f; } });
  });
  const client = await page.evaluate(() => { const c = document.getElementById('board'); return [+c.dataset.clientWidth, c.height / window.__scale()]; });
  const idle = async () => {
    for (let i = 0; i < 2; ++i) {
      await page.waitForFunction(() => !!sumbrix.wake, { timeout: 30000, polling: 20 });
      await sleep(150);
    }
  };
  const parts = () => page.evaluate(() => window.__parts);
  const part = async id => (await parts()).find(p => p.id === id);
  // Client pixels (fractional) to the page's CSS pixels, and the client pixel a page point falls in.
  const geometry = await page.evaluate(() => {
    const r = document.getElementById('board').getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / +document.getElementById('board').dataset.clientWidth, sy: r.height / (document.getElementById('board').height / window.__scale()) };
  });
  // (Whole CSS pixels: the page's touches come at whole ones.)
  const toPage = (x, y) => [Math.round(geometry.left + x * geometry.sx), Math.round(geometry.top + y * geometry.sy)];
  const pixelOf = ([px, py]) => [Math.floor((px - geometry.left) / geometry.sx), Math.floor((py - geometry.top) / geometry.sy)];
  const tap = ([x, y]) => page.touchscreen.tap(x, y);
  // Presses the page point by touch or mouse; what the game was handed, and what it played.
  const pressAt = async (how, point) => {
    const from = await page.evaluate(() => [window.__presses.length, window.__plays.length]);
    if (how === 'tap') await tap(point); else await page.mouse.click(point[0], point[1]);
    await idle();
    const [handed, plays] = await page.evaluate(from => [window.__presses.slice(from[0]), window.__plays.length - from[1]], from);
    return { handed: JSON.stringify(handed), plays };
  };
  const centre = r => [(r[0] + r[2]) >> 1, (r[1] + r[3]) >> 1];
  const cssGap = (a, b) => Math.hypot(Math.max(a[0] - b[2], b[0] - a[2], 0) * geometry.sx, Math.max(a[1] - b[3], b[1] - a[3], 0) * geometry.sy);
  const onSomething = (list, point) => { const [x, y] = pixelOf(point); return list.some(p => p.pressable && x >= p.rect[0] && x < p.rect[2] && y >= p.rect[1] && y < p.rect[3]); };
  const reachOf = (list, point) => { const [x, y] = [(point[0] - geometry.left) / geometry.sx, (point[1] - geometry.top) / geometry.sy];
    return list.filter(p => p.pressable && cssGap(p.rect, [x, y, x, y]) <= 26).map(p => p.id); };
  try {
    // The set-up screen: a point 14 CSS px right of the Count Down's plus, on no control (the
    // cards are further below it than a finger's reach).
    const up = await part('countdown-up'), down = await part('countdown-down');
    const setupParts = await parts();
    const near = toPage(up.rect[2] + 14 / geometry.sx, (up.rect[1] + up.rect[3]) / 2);
    const keySize = [(up.rect[2] - up.rect[0]) * geometry.sx, (up.rect[3] - up.rect[1]) * geometry.sy].map(Math.round).join('x');
    const fixture = !onSomething(setupParts, near) && JSON.stringify(reachOf(setupParts, near)) === '["countdown-up"]';
    const countBefore = (await part('countdown')).value;
    const tapped = await pressAt('tap', near);
    const countTapped = (await part('countdown')).value;
    check(fixture && tapped.handed === JSON.stringify([centre(up.rect)]) && countTapped !== countBefore,
          'on a phone in landscape (plus key ' + keySize + ' CSS px), a tap 14 CSS px right of the Count Down\'s plus, on no control, presses the plus at its centre: ' +
          countBefore + ' becomes ' + countTapped + ' (handed ' + tapped.handed + (fixture ? '' : '; the point is not near the plus alone') + ')');
    const boardBefore = await pixels(page, 0, 0, client[0], client[1]);
    const clicked = await pressAt('mouse', near);
    check(clicked.handed === JSON.stringify([pixelOf(near)]) && (await part('countdown')).value === countTapped && clicked.plays > 0 &&
          await pixels(page, 0, 0, client[0], client[1]) === boardBefore,
          'a mouse click at the same place reaches the game as it is: a buzz, the board unchanged (handed ' + clicked.handed + ', ' + clicked.plays + ' sound(s))');
    // Between the plus and the minus, within reach of both (when they are that close): as it is.
    if (cssGap(up.rect, down.rect) < 52) {
      const between = toPage((up.rect[0] + up.rect[2] + down.rect[0] + down.rect[2]) / 4, (up.rect[1] + up.rect[3] + down.rect[1] + down.rect[3]) / 4);
      if (!onSomething(setupParts, between)) {
        const both = await pressAt('tap', between);
        check(both.handed === JSON.stringify([pixelOf(between)]) && (await part('countdown')).value === countTapped,
              'a tap between the plus and the minus, within reach of both, reaches the game as it is (handed ' + both.handed + ')');
      }
    }

    // The known deal up to its wild card, by taps on the script's points (cards and buttons):
    // each reaches the game as it is, and the first card's tap starts the hand.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-reference-'));
    let script;
    try {
      execFileSync(referenceBoards, [String(seed), String(client[0]), String(client[1]), dir], { stdio: 'inherit' });
      script = JSON.parse(fs.readFileSync(path.join(dir, 'script.json'), 'utf8'));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    const altered = [];
    let started = '';
    for (const step of script.steps) {
      if (!step.click) continue;
      const point = toPage(step.click[0] + 0.5, step.click[1] + 0.5);
      const { handed } = await pressAt('tap', point);
      if (handed !== JSON.stringify([pixelOf(point)])) altered.push(step.name + ': ' + handed + ' for ' + JSON.stringify(pixelOf(point)));
      if (step.name === 'hand1_pick') started = (await part('game')).value;
      if (step.name === 'hand2_pick') break;
    }
    check(altered.length === 0 && started === 'Hand 1 of 7.', 'taps on the set-up\'s buttons and on cards reach the game as they are; the first card\'s tap starts the hand (' +
          JSON.stringify(started) + (altered.length ? '; moved: ' + altered.join(', ') : '') + ')');

    // The value strip: a tap just under the edge two neighbouring boxes share, within reach of both.
    const strip = await parts();
    const boxes = strip.filter(p => /^box-\d+$/.test(p.id));
    const a = boxes[0], b = boxes.find(p => p.rect[0] >= a.rect[2]);
    if (!a || !b) {
      check(false, 'the known deal\'s second hand shows the value strip (' + strip.map(p => p.id).join(' ') + ')');
    } else {
      const gap = toPage((a.rect[2] + b.rect[0]) / 2, a.rect[3] + 6 / geometry.sy);
      const fixtureGap = !onSomething(strip, gap) && reachOf(strip, gap).length >= 2;
      const between = await pressAt('tap', gap);
      const after = await parts();
      check(fixtureGap && between.handed === JSON.stringify([pixelOf(gap)]) && after.some(p => p.id === a.id),
            'a tap 6 CSS px under the edge between the boxes ' + a.name + ' and ' + b.name + ' (' + Math.round((a.rect[2] - a.rect[0]) * geometry.sx) +
            ' CSS px wide), within reach of both, reaches the game as it is and chooses no value (handed ' +
            between.handed + (fixtureGap ? '' : '; the point is not between the two') + ')');
    }
    check(page.errors.length === 0, 'no error in the console during the touches: ' + JSON.stringify(page.errors));
  } finally {
    await page.close();
  }
}

// The page's accessibility checker (axe-core, as locked) run in the page: every violation of
// any impact, as "rule: target" lines.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.map(v => v.id + ' (' + v.impact + '): ' + v.nodes.map(n => n.target.join(' ')).slice(0, 3).join(', '));
}

// What Chromium's accessibility tree holds inside the board (role application): the names of
// its buttons and lines of text, in order; and the name of the node it names active.
async function boardTree(session) {
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(n => [n.nodeId, n]));
  const board = nodes.find(n => n.role && n.role.value === 'application');
  const texts = [];
  const walk = id => {
    const n = byId.get(id);
    if (!n) return;
    const role = n.role && n.role.value, name = n.name && n.name.value;
    // (Its text as the page lays it out: runs of spaces are one.)
    if (!n.ignored && (role === 'button' || role === 'StaticText') && name) { texts.push(name.replace(/ +/g, ' ')); return; }
    (n.childIds || []).forEach(walk);
  };
  if (board) (board.childIds || []).forEach(walk);
  const active = board && (board.properties || []).find(p => p.name === 'activedescendant');
  const activeNode = active && nodes.find(n => n.backendDOMNodeId === active.value.relatedNodes[0].backendDOMNodeId);
  return { found: !!board, name: board && board.name && board.name.value, texts,
           active: activeNode && activeNode.name ? activeNode.name.value : null };
}

// The whole known game again with the keys alone, on the focused board: each step's click as the
// keys the headless host's keyboard game pressed for it (reference_boards ... keys: the cursor
// moved over the controls and Enter or Space, '+' and '-' on the set-up screen, '-' Escape '-' '7'
// for the wild card's value, 't' for the score). After each step the canvas must show the
// mouse game's picture (the cursor's marker lies over the canvas, not in it), Chromium's
// accessibility tree must hold the board's parts as the headless host described them, with the
// marker on the part under the cursor, and the status line the words the headless host was told.
// axe-core runs on the set-up screen, in a hand, on the value strip, at the set end and the game
// over picture; then the menus and boxes by keys, the print-out and the ended page.
async function playWithKeys(browser, base) {
  const seed = 1765000000;
  const page = await newPageAtSecond(browser, { width: 1100, height: 800 }, seed);
  await page.evaluateOnNewDocument(() => {
    window.__plays = [];
    window.__said = [];
    window.__prints = 0;
    window.print = () => { window.__prints++; };
    let value;
    Object.defineProperty(window, 'sumbrix', { configurable: true, get: () => value, set: s => {
      value = s;
      const play = s.play, describe = s.describe;
      s.play = function (ptr, count) { window.__plays.push(count); return play.apply(this, arguments); };
      // What the status line holds after each description that said something.
      s.describe = function (d) {
        describe.apply(this, arguments);
        if (d.said.length) window.__said.push(...Array.from(document.getElementById('said').children, e => e.textContent));
      };
    } });
  });
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('board').width > 1 && sumbrix.wake, { timeout: 20000 });
  await scaleHelper(page);
  const session = await page.target().createCDPSession();
  const client = await page.evaluate(() => { const c = document.getElementById('board'); return [+c.dataset.clientWidth, c.height / window.__scale()]; });
  check(await page.evaluate(() => document.activeElement.id === 'play' && document.activeElement.getAttribute('role') === 'application'),
        'the board (role application) has the focus when the page starts');
  const clicks = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-reference-')), keyed = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-keys-'));
  try {
    execFileSync(referenceBoards, [String(seed), String(client[0]), String(client[1]), clicks], { stdio: 'inherit' });
    execFileSync(referenceBoards, [String(seed), String(client[0]), String(client[1]), keyed, 'keys'], { stdio: 'inherit' });
    const byClicks = JSON.parse(fs.readFileSync(path.join(clicks, 'script.json'), 'utf8'));
    const script = JSON.parse(fs.readFileSync(path.join(keyed, 'script.json'), 'utf8'));
    const idle = async () => {
      for (let i = 0; i < 2; ++i) {
        await page.waitForFunction(() => !!sumbrix.wake, { timeout: 30000, polling: 20 });
        await sleep(150);
      }
    };
    const axeAt = { setup: 'the set-up screen', hand1_pick: 'a hand', hand2_pick: 'the value strip', set_end: 'the set end', game_over: 'the game over picture' };
    const mismatched = [], untold = [], unsaid = [], misplaced = [], violations = [];
    let lastPress = 0;
    for (const [i, step] of script.steps.entries()) {
      const reference = byClicks.steps[i];
      if (reference.name !== step.name) throw new Error('the keys game\'s steps are not the mouse game\'s');
      const saidFrom = step.name === 'setup' ? 0 : await page.evaluate(() => window.__said.length);
      if (step.afterTimeUp) {
        const before = await page.evaluate(() => window.__plays.length);
        await page.waitForFunction(n => window.__plays.length > n, { timeout: 60000, polling: 100 }, before);
      }
      for (const key of step.keys) {
        // A second press of the same control within the double-click time would be a double
        // click, as the mouse's: the steps are played slower than that.
        if (/^(Enter|Space)$/.test(key)) { await sleep(Math.max(0, lastPress + 600 - Date.now())); lastPress = Date.now(); }
        await page.keyboard.press(key);
        await sleep(30);
      }
      await idle();
      const d = await differences(page, readPpm(path.join(clicks, step.name + '.ppm')), reference.skip);
      if (d.n) mismatched.push(step.name + ': ' + d.n + ' px in ' + JSON.stringify(d.box));
      const tree = await boardTree(session);
      const told = tree.texts.length === step.parts.length &&
                   tree.texts.every((t, k) => { const part = step.parts[k].replace(/ +/g, ' '); return part.endsWith(': *') ? t.startsWith(part.slice(0, -1)) : t === part; });
      if (!tree.found || !told || tree.active !== step.focus[0])
        untold.push(step.name + ': ' + JSON.stringify(tree.texts) + ' active ' + tree.active + ' (expected ' + JSON.stringify(step.parts) + ' active ' + step.focus[0] + ')');
      const said = await page.evaluate(n => window.__said.slice(n), saidFrom);
      if (JSON.stringify(said) !== JSON.stringify(step.said)) unsaid.push(step.name + ': ' + JSON.stringify(said) + ' (told ' + JSON.stringify(step.said) + ')');
      // The marker over the focus part's rectangle, scaled as the canvas is.
      const marker = await page.evaluate(() => {
        const m = document.getElementById('marker'), r = m.getBoundingClientRect(), c = document.getElementById('board').getBoundingClientRect();
        return { shown: getComputedStyle(m).display !== 'none', box: [r.left - c.left, r.top - c.top, r.right - c.left, r.bottom - c.top], scale: c.width / +document.getElementById('board').dataset.clientWidth };
      });
      const want = step.focusRect.map(v => v * marker.scale);
      if (step.name !== 'setup' && (!marker.shown || marker.box.some((v, k) => Math.abs(v - want[k]) > 1)))
        misplaced.push(step.name + ': ' + JSON.stringify(marker));
      if (axeAt[step.name]) {
        const v = await axeViolations(page);
        if (v.length) violations.push(axeAt[step.name] + ': ' + v.join('; '));
      }
    }
    check(mismatched.length === 0, 'the known game played with keys alone (' + script.steps.map(s => s.name + ' ' + s.keys.join('+')).join(', ') +
          ') shows after every step what the headless host draws of the mouse game' + (mismatched.length ? ': ' + mismatched.join('; ') : ''));
    check(untold.length === 0, 'after every step the accessibility tree holds the board\'s parts as the headless host described them, the part under the cursor active' +
          (untold.length ? ': ' + untold.join('; ') : ''));
    check(unsaid.length === 0, 'after every step the status line has said what the headless host was told (' + script.steps.reduce((n, s) => n + s.said.length, 0) + ' lines)' +
          (unsaid.length ? ': ' + unsaid.join('; ') : ''));
    check(misplaced.length === 0, 'once a key is used, the cursor\'s marker lies over the part under it' + (misplaced.length ? ': ' + misplaced.join('; ') : ''));

    // The menus and boxes by keys, on the new game's set-up screen.
    const focused = () => page.evaluate(() => { const e = document.activeElement; return e.id === 'play' ? 'the board' : (e.getAttribute('role') || e.tagName.toLowerCase()) + ':' + e.textContent.trim(); });
    await page.keyboard.down('Alt'); await page.keyboard.press('KeyH'); await page.keyboard.up('Alt');
    const help = [await focused(), await page.evaluate(() => document.querySelector('#menubar > div:nth-child(2) [aria-haspopup]').getAttribute('aria-expanded'))];
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('overlay').style.display === 'block', { timeout: 5000 }).catch(() => {});
    const dialog = await page.evaluate(() => {
      const box = document.getElementById('box');
      return { role: box.getAttribute('role'), modal: box.getAttribute('aria-modal'), label: (document.getElementById(box.getAttribute('aria-labelledby')) || {}).textContent,
               inside: box.contains(document.activeElement) };
    });
    await page.keyboard.press('Tab'); await page.keyboard.press('Tab');
    const kept = await page.evaluate(() => document.getElementById('box').contains(document.activeElement));
    const aboutViolations = await axeViolations(page);
    if (aboutViolations.length) violations.push('the About box: ' + aboutViolations.join('; '));
    await page.keyboard.press('Escape');
    await sleep(200);
    const back = await page.evaluate(() => document.getElementById('overlay').style.display === 'none' && document.activeElement.id === 'play');
    check(help[0] === 'menuitem:About Sumbrix...' && help[1] === 'true' && dialog.role === 'dialog' && dialog.modal === 'true' &&
          dialog.label === 'About Sumbrix' && dialog.inside && kept && back,
          'Alt+H opens Help on its first item, Enter opens the About box: a modal dialog labelled by its caption, the focus in it and kept there by Tab; Escape closes it and gives the board the focus again (' +
          JSON.stringify({ help, dialog, kept, back }) + ')');
    // F10 to the menu bar, the arrows along it and into a menu, Escape back out to the board.
    const walk = [];
    for (const key of ['F10', 'ArrowRight', 'ArrowDown', 'Escape', 'ArrowLeft', 'Enter', 'ArrowDown', 'Escape', 'Escape']) {
      await page.keyboard.press(key);
      walk.push(await focused());
    }
    check(JSON.stringify(walk) === JSON.stringify(['menuitem:File', 'menuitem:Help', 'menuitem:About Sumbrix...', 'menuitem:Help', 'menuitem:File',
                                                   'menuitem:Print...Ctrl+P', 'menuitem:Print Preview', 'menuitem:File', 'the board']),
          'F10, the arrows, Enter and Escape walk the menu bar and its menus and back to the board: ' + walk.join(' > '));
    // The keys' help, on request (F1), as a box of its own.
    await page.keyboard.press('F1');
    const keysHelp = await page.evaluate(() => document.getElementById('overlay').style.display === 'block' && document.getElementById('box').innerText);
    await page.keyboard.press('Escape');
    check(!!keysHelp && /Enter or Space/.test(keysHelp) && /Alt\+F/.test(keysHelp) && await page.evaluate(() => document.activeElement.id === 'play'),
          'F1 shows the keys and Escape closes them, back on the board');
    // The print-out the page makes for Ctrl+P, as printed.
    await page.keyboard.down('Control'); await page.keyboard.press('KeyP'); await page.keyboard.up('Control');
    await page.waitForFunction(() => window.__prints > 0, { timeout: 10000 }).catch(() => {});
    await page.emulateMediaType('print');
    const printViolations = await axeViolations(page);
    if (printViolations.length) violations.push('the print-out: ' + printViolations.join('; '));
    await page.emulateMediaType(null);
    // File > Exit by its letters: the ended page.
    await page.keyboard.down('Alt'); await page.keyboard.press('KeyF'); await page.keyboard.up('Alt');
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.body.innerText.includes('has ended'), { timeout: 5000 }).catch(() => {});
    const ended = await page.evaluate(() => document.body.innerText.includes('Sumbrix has ended.'));
    const endedViolations = await axeViolations(page);
    if (endedViolations.length) violations.push('the ended page: ' + endedViolations.join('; '));
    check(ended, 'Alt+F then X (File > Exit) ends the game');
    check(violations.length === 0, 'axe-core finds nothing on the set-up screen, in a hand, on the value strip, at the set end, at the game over picture, in the About box, on the print-out and on the ended page' +
          (violations.length ? ': ' + violations.join(' | ') : ''));
    check(page.errors.length === 0, 'no error in the console during the keys game: ' + JSON.stringify(page.errors));
  } finally {
    fs.rmSync(clicks, { recursive: true, force: true });
    fs.rmSync(keyed, { recursive: true, force: true });
    await page.close();
  }
}

// The page in Firefox ESR, headless, driven over WebDriver BiDi (puppeteer-core): the board is
// drawn once the program has downloaded and started, which may be after the load event, so the
// picture is taken when the canvas has its size and the board has been presented; it must show
// the board, told by the card backs' red and the panels' blue (read back through Chromium's canvas).
async function firefoxScreenshot(browser, base) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-firefox-'));
  let firefox = null;
  try {
    const shot = path.join(dir, 'board.png');
    firefox = await puppeteer.launch({ product: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr',
                                       headless: true, userDataDir: path.join(dir, 'profile'), env: { ...process.env, HOME: dir } });
    const ff = await firefox.newPage();
    await ff.setViewport({ width: 1100, height: 800 });
    await ff.goto(base, { waitUntil: 'load' });
    await ff.waitForFunction(() => document.getElementById('board') && document.getElementById('board').width > 1, { timeout: 60000 }).catch(() => {});
    await sleep(1000);
    await ff.screenshot({ path: shot });
    if (process.env.SUMBRIX_FIREFOX_SCREENSHOT) fs.copyFileSync(shot, process.env.SUMBRIX_FIREFOX_SCREENSHOT);
    const page = await browser.newPage();
    const counts = await page.evaluate(async data => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width; c.height = image.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(image, 0, 0);
      const d = ctx.getImageData(0, 0, c.width, c.height).data;
      let red = 0, blue = 0;
      for (let i = 0; i < d.length; i += 4) {
        red += d[i] > 150 && d[i + 1] < 60 && d[i + 2] < 60;
        blue += d[i] < 60 && d[i + 1] < 90 && d[i + 2] > 150;
      }
      return { red, blue, width: c.width, height: c.height };
    }, fs.readFileSync(shot).toString('base64'));
    await page.close();
    check(counts.red > 20000 && counts.blue > 3000, 'Firefox ESR, headless over WebDriver BiDi, shows the board (' + counts.width + 'x' +
          counts.height + ': ' + counts.red + ' px of the card backs\' red, ' + counts.blue + ' of the panels\' blue)');
  } finally {
    if (firefox) await firefox.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The devices' test (devices_test.js) plays the whole game again on the screens a phone's page picks.
module.exports = { serve, newPage, newPageAtSecond, at, pixels, inked, scaleHelper, readPpm, differences, axeViolations,
                   playWholeGame, check, failed, sleep };
if (require.main === module) (async () => {
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
                                           args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=user-gesture-required'] });
  try {
    // The set-up board on the emulated 1024x768 screen: the panels, the deck row, the wheel.
    let page = await open(browser, base, '', true);
    await scaleHelper(page);
    check(await page.evaluate(() => document.getElementById('board').dataset.clientWidth) === '1020', 'the board is the 1020-px client of a 1024x768 screen');
    check(await inked(page, 150, 120, 700, 100) > 20000, 'the set-up board shows the deck row');
    check((await page.title()).startsWith('Sumbrix, an arithmetic card game'), 'the caption is the page title');
    const menus = await page.evaluate(() => [...document.querySelectorAll('#menubar > div')].map(d =>
      [...d.querySelectorAll('.menu div')].map(r => r.firstChild.textContent).join('|')));
    check(JSON.stringify(menus) === JSON.stringify(['Print...|Print Preview|Print Setup...|Exit', 'About Sumbrix...']),
          'the menu bar: File and Help with their items');
    check((await page.evaluate(() => window.__plays.length)) === 1, 'the start-up sound is asked for once');

    // Ctrl+P on the set-up screen: the instructions to the browser's print dialog.
    await page.keyboard.down('Control'); await page.keyboard.press('KeyP'); await page.keyboard.up('Control');
    await page.waitForFunction(() => window.__prints > 0, { timeout: 10000 }).catch(() => {});
    check(await page.evaluate(() => window.__prints) === 1, "Ctrl+P hands the page to the browser's print dialog");
    check(await page.evaluate(() => document.querySelectorAll('#printout .page .run').length) === 43,
          'the printed page holds the title and the 42 instruction lines');

    // Help > About, and OK.
    await page.click('#menubar > div:nth-child(2)');
    await page.click('#menubar > div:nth-child(2) .menu div');
    await page.waitForFunction(() => document.getElementById('overlay').style.display === 'block', { timeout: 5000 }).catch(() => {});
    const about = await page.evaluate(() => document.getElementById('box').innerText);
    check(about.includes('About Sumbrix') && about.includes('Sumbrix Version D509'), 'the About box names the game and its version');
    check(await page.evaluate(() => !!document.querySelector('#box canvas.icon')), "the About box shows the program's icon");
    await page.click('#box button');
    check(await page.evaluate(() => document.getElementById('overlay').style.display) === 'none', 'OK closes the About box');

    // File > Exit ends the game and says so.
    await page.click('#menubar > div:nth-child(1)');
    const items = await page.$$('#menubar > div:nth-child(1) .menu div');
    await items[items.length - 1].click();
    await page.waitForFunction(() => document.body.innerText.includes('has ended'), { timeout: 5000 }).catch(() => {});
    check((await page.evaluate(() => document.body.innerText)).includes('Sumbrix has ended.'), 'File > Exit ends the game and says so');
    check(page.errors.length === 0, 'no error in the console: ' + JSON.stringify(page.errors));
    await page.close();

    await playWholeGame(browser, base);
    await playWithKeys(browser, base);
    await touchesNearControls(browser, base);
    await firefoxScreenshot(browser, base);

    // The other screens: too small, and a query that is not a size.
    // Both refusal screens, each the headless host's picture of the same client.
    for (const [screen, client] of [['640x480', '636x412'], ['1600x1200', '1596x1132']]) {
      page = await open(browser, base, '?screen=' + screen, false);
      await scaleHelper(page);
      const size = await page.evaluate(() => { const c = document.getElementById('board'); return [+c.dataset.clientWidth, c.height / window.__scale()]; });
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sumbrix-reference-'));
      try {
        execFileSync(referenceBoards, ['1', String(size[0]), String(size[1]), dir, 'first'], { stdio: 'inherit' });
        const d = await differences(page, readPpm(path.join(dir, 'setup.ppm')), []);
        check(size.join('x') === client && d.n === 0 && await inked(page, 0, 0, size[0], 60) > 3000,
              '?screen=' + screen + ' gives a ' + size.join('x') + ' client showing the refusal screen, as the headless host draws it' +
              (d.n ? ' (' + d.n + ' px differ in ' + JSON.stringify(d.box) + ')' : ''));
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
      await page.close();
    }
    // A browser without WebAssembly: the page says so, and nothing else.
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(base, { waitUntil: 'load' });
    check((await page.evaluate(() => document.body.innerText.trim())) === 'Sumbrix needs a browser with WebAssembly.',
          'a browser without WebAssembly gets a plain message');
    await page.close();
    page = await open(browser, base, '?screen=abc', false);
    const message = await page.evaluate(() => document.body.innerText);
    check(message.startsWith("Sumbrix: ?screen= wants WIDTHxHEIGHT") && !(await page.$('#board')), 'a bad ?screen= shows its line instead of the board');
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  finish();
})().catch(e => { console.error(e); process.exit(1); });
