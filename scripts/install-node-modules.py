#!/usr/bin/env python3
"""Installs a folder's node_modules exactly as its package-lock.json records them, as `npm ci`
does, for lockfiles whose packages run no install script (the tests' puppeteer-core and axe-core,
the benchmark's Lighthouse): each package's tarball from the address the lockfile names (or, as
npm finds it when the lockfile names none, from the registry: npm_config_registry, else npm's
own), checked
against the lockfile's sha512 before anything of it is unpacked, kept in ~/.cache/sumbrix/npm.

  scripts/install-node-modules.py FOLDER

Debian's npm is 349 packages of its own on a new machine (a third of everything `make test`
installs); Node.js itself comes with emscripten, and this is all the tests need of npm.
The folder is left alone when its node_modules were made from the same lockfile; otherwise the
new tree is made beside it and put in its place in one rename, so a run that is cut off leaves
the old tree or none, never half of one. Packages for another system (the lockfile's "os" and
"cpu") are left out, as npm leaves them out. Changing what a lockfile holds is npm's own work
(`npm install --package-lock-only PACKAGE@VERSION` in the folder), then commit the lockfile.
"""
import base64
import concurrent.futures
import hashlib
import io
import json
import os
import platform
import shutil
import sys
import tarfile
import tempfile
import urllib.request

STAMP = '.lockfile-sha256'
NODE_OS = {'linux': 'linux', 'darwin': 'darwin', 'win32': 'win32'}.get(sys.platform, sys.platform)
NODE_CPU = {'x86_64': 'x64', 'aarch64': 'arm64', 'i686': 'ia32', 'armv7l': 'arm'}.get(
    platform.machine(), platform.machine())


REGISTRY = (os.environ.get('npm_config_registry') or 'https://registry.npmjs.org/').rstrip('/') + '/'


class LockError(Exception):
    pass


def address(where, entry):
    """Where the package's tarball is: the lockfile's address, else the registry's place for
    NAME@VERSION (https://registry.npmjs.org/@scope/name/-/name-1.2.3.tgz)."""
    if entry.get('resolved'):
        return entry['resolved']
    name = entry.get('name') or where.rsplit('node_modules/', 1)[-1]
    return f'{REGISTRY}{name}/-/{name.rsplit("/", 1)[-1]}-{entry["version"]}.tgz'


def wanted_here(entry):
    """npm's rule for "os" and "cpu": a list of names, any of them "!name" to exclude one."""
    for field, here in (('os', NODE_OS), ('cpu', NODE_CPU)):
        names = entry.get(field)
        if not names:
            continue
        if f'!{here}' in names:
            return False
        allowed = [n for n in names if not n.startswith('!')]
        if allowed and here not in allowed:
            return False
    return True


def packages_to_install(lock):
    if lock.get('lockfileVersion', 1) < 2:
        raise LockError('the lockfile is older than npm 7 writes (lockfileVersion 2 or 3 is needed)')
    wanted = []
    for where, entry in lock['packages'].items():
        if not where:
            continue
        if not where.startswith('node_modules/') or '..' in where.split('/'):
            raise LockError(f'{where}: not a place under node_modules')
        if entry.get('link'):
            raise LockError(f'{where}: a linked package (a workspace) needs npm itself')
        if not wanted_here(entry):
            continue
        if entry.get('hasInstallScript'):
            raise LockError(f'{where}: runs an install script, which only npm runs')
        if 'version' not in entry and 'resolved' not in entry:
            raise LockError(f'{where}: neither a version nor an address')
        if not address(where, entry).startswith('https://'):
            raise LockError(f'{where}: {address(where, entry)} is not an https address')
        if not entry.get('integrity', '').startswith('sha512-'):
            raise LockError(f'{where}: no sha512 to check it by')
        wanted.append((where, entry))
    return wanted


def tarball(where, entry, cache):
    """The package's tarball, checked against the lockfile's sha512; from the cache when there."""
    digest = base64.b64decode(entry['integrity'].split()[0][len('sha512-'):])
    kept = os.path.join(cache, digest.hex() + '.tgz')
    try:
        with open(kept, 'rb') as f:
            data = f.read()
        if hashlib.sha512(data).digest() == digest:
            return data
    except OSError:
        pass
    url = address(where, entry)
    with urllib.request.urlopen(url, timeout=60) as response:
        data = response.read()
    if hashlib.sha512(data).digest() != digest:
        raise LockError(f'{url}: what was downloaded does not match the lockfile\'s sha512')
    os.makedirs(cache, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=cache)
    with os.fdopen(fd, 'wb') as f:
        f.write(data)
    os.replace(tmp, kept)
    return data


def unpack(data, dest):
    """The tarball's files under dest, its first folder (npm's "package/") left out. Only plain
    files and folders, each inside dest: a link or a path that climbs out is refused."""
    with tarfile.open(fileobj=io.BytesIO(data), mode='r:gz') as tar:
        for member in tar.getmembers():
            parts = member.name.split('/')[1:]
            if not parts or parts == ['']:
                continue
            if member.name.startswith('/') or '..' in parts:
                raise LockError(f'{member.name}: a path outside the package')
            target = os.path.join(dest, *parts)
            if member.isdir():
                os.makedirs(target, exist_ok=True)
            elif member.isfile():
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with tar.extractfile(member) as src, open(target, 'wb') as out:
                    shutil.copyfileobj(src, out)
                os.chmod(target, 0o755 if member.mode & 0o111 else 0o644)
            # links and devices: npm leaves them out of what it unpacks, and so does this


def link_bins(tree, where, entry):
    """node_modules/.bin/NAME → the package's command, as npm links them."""
    bins = entry.get('bin') or {}
    if isinstance(bins, str):
        bins = {where.rsplit('/', 1)[-1]: bins}
    parent, name_dir = where.rsplit('/node_modules/', 1) if '/node_modules/' in where else ('', where)
    bin_dir = os.path.join(tree, parent, 'node_modules', '.bin') if parent else os.path.join(tree, 'node_modules', '.bin')
    for name, rel in bins.items():
        if '/' in name or name in ('.', '..'):
            raise LockError(f'{where}: a command named {name!r}')
        target = os.path.normpath(os.path.join(tree, where, rel))
        if not target.startswith(os.path.join(tree, where) + os.sep) or not os.path.isfile(target):
            raise LockError(f'{where}: its command {name} names no file of the package')
        os.chmod(target, 0o755)
        os.makedirs(bin_dir, exist_ok=True)
        link = os.path.join(bin_dir, name)
        os.symlink(os.path.relpath(target, bin_dir), link)


def install(folder):
    lock_path = os.path.join(folder, 'package-lock.json')
    with open(lock_path, 'rb') as f:
        lock_bytes = f.read()
    lock_hash = hashlib.sha256(lock_bytes).hexdigest()
    modules = os.path.join(folder, 'node_modules')
    try:
        with open(os.path.join(modules, STAMP)) as f:
            if f.read().strip() == lock_hash:
                return 0
    except OSError:
        pass
    wanted = packages_to_install(json.loads(lock_bytes))
    cache = os.path.join(os.environ.get('XDG_CACHE_HOME') or os.path.expanduser('~/.cache'), 'sumbrix', 'npm')
    tree = tempfile.mkdtemp(prefix='.node_modules.', dir=folder)
    try:
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            datas = list(pool.map(lambda w: tarball(w[0], w[1], cache), wanted))
        for (where, entry), data in zip(wanted, datas):
            unpack(data, os.path.join(tree, where))
        for where, entry in wanted:
            if entry.get('bin'):
                link_bins(tree, where, entry)
        os.makedirs(os.path.join(tree, 'node_modules'), exist_ok=True)
        with open(os.path.join(tree, 'node_modules', STAMP), 'w') as f:
            f.write(lock_hash + '\n')
        old = None
        if os.path.lexists(modules):
            old = tempfile.mkdtemp(prefix='.node_modules.old.', dir=folder)
            os.rename(modules, os.path.join(old, 'node_modules'))
        os.rename(os.path.join(tree, 'node_modules'), modules)
        if old:
            shutil.rmtree(old)
    finally:
        shutil.rmtree(tree, ignore_errors=True)
    print(f'{folder}: {len(wanted)} packages installed as package-lock.json records them')
    return 0


def main(argv):
    if len(argv) != 2:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    try:
        return install(argv[1])
    except (LockError, OSError, tarfile.TarError) as e:
        print(f'install-node-modules: {argv[1]}: {e}', file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
