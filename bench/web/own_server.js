// `make web`'s own server (hosts/browser/serve.py) on a port of its choosing, serving `root`:
// resolves to { base, close } once it says where it listens.
'use strict';
const path = require('path');
const { spawn } = require('child_process');

function ownServer(root) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(__dirname, '../../hosts/browser/serve.py'), root, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.once('data', d => {
      const m = /:(\d+)\//.exec(String(d));
      if (!m) { reject(new Error('serve.py said ' + d)); return; }
      resolve({ base: 'http://127.0.0.1:' + m[1] + '/', close: () => child.kill() });
    });
    child.on('error', reject);
  });
}
module.exports = { ownServer };
