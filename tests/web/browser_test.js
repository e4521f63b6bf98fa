// The browser edition in Debian's headless Chromium, driven over the DevTools protocol
// (puppeteer-core): the page served by a plain static server, played as a player would.
// Usage: node browser_test.js BUILD_WEB_DIR. Prints one line per check; exits 1 on a failure.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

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

async function open(browser, base, query, record) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 800 });
  page.errors = [];
  page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', e => page.errors.push(String(e)));
  if (record) {
    await page.evaluateOnNewDocument(() => {
      window.__prints = 0;
      window.print = () => { window.__prints++; };
      window.__plays = [];
      document.addEventListener('DOMContentLoaded', () => {
        const play = sumbrix.play;
        sumbrix.play = function (ptr, count) { window.__plays.push(count); return play.apply(this, arguments); };
      });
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

(async () => {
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

    // A first pick: the wheel turns frame by frame while the countdown stands still, then the
    // countdown runs.
    const digits = await pixels(page, 166, 22, 74, 25);
    const [px, py] = await at(page, 200, 150);
    await page.mouse.click(px, py);
    const frames = new Set();
    let countdownStill = true;
    for (let i = 0; i < 20; ++i) {
      await sleep(40);
      frames.add(await pixels(page, 455, 355, 110, 130));
      if ((await pixels(page, 166, 22, 74, 25)) !== digits) countdownStill = false;
      if (frames.size >= 6) break;
    }
    check(frames.size >= 6, 'the wheel turns: ' + frames.size + ' different frames seen');
    check(countdownStill, 'the countdown stands still during the spin');
    check((await page.evaluate(() => window.__plays.length)) > 5, 'a click is asked for each wheel frame');
    await sleep(5000);
    check((await pixels(page, 166, 22, 74, 25)) !== digits, 'the countdown runs after the spin');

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

    // The other screens: too small, and a query that is not a size.
    page = await open(browser, base, '?screen=640x480', false);
    await scaleHelper(page);
    check(await page.evaluate(() => document.getElementById('board').dataset.clientWidth) === '636', '?screen=640x480 gives a 636-px client');
    check(await inked(page, 0, 0, 636, 300) > 5000, 'and the refusal screen is drawn on it');
    await page.close();
    page = await open(browser, base, '?screen=abc', false);
    const message = await page.evaluate(() => document.body.innerText);
    check(message.startsWith("Sumbrix: ?screen= wants WIDTHxHEIGHT") && !(await page.$('#board')), 'a bad ?screen= shows its line instead of the board');
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? failures + ' check(s) failed' : 'every check passed');
  process.exit(failures ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
