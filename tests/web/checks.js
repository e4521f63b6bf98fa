// What every browser test script shares: the types its server sends the page's files with, a
// check that prints one line ("ok" or "FAIL" and what was checked) and counts the failures, the
// closing line with the exit status, and a sleep.
'use strict';
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                 '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };
let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}
// The last line, and the exit: 1 when a check failed.
function finish() {
  console.log(failures ? failures + ' check(s) failed' : 'every check passed');
  process.exit(failures ? 1 : 0);
}
const sleep = ms => new Promise(r => setTimeout(r, ms));
module.exports = { kTypes, check, failed: () => failures, finish, sleep };
