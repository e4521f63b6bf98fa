#!/usr/bin/env python3
"""The phase table of a `make test` run, from check_fresh.sh's log of it (each line led by the
seconds since the check began) and the apt logs of the root it ran in.

  phases.py TEST.log [ROOT]

A phase runs from the first line that marks its start to the first line after that which marks
its end; the lanes' phases overlap. The apt line splits make test's apt-get install into
the package lists and downloads and dpkg's unpacking and configuring, from ROOT's
/var/log/apt/history.log.
"""
import datetime
import os
import re
import sys

P, S, W, T = r'plain     \| ', r'sanitized \| ', r'web       \| ', r'tools     \| '
E2E_READY = r"the end-to-end tests' tools are installed"
WEB_READY = r"the browser edition's tools are installed"
TOOLS_READY = r'the test tools are installed'
PHASES = [
    # name, start, end (regular expressions on a line's text)
    ('apt, what building needs (scripts/install-deps.sh test-build)', r'^installing: ', r'^cmake -S '),
    ('configure, resource compiler', r'^cmake -S \. -B build ', r'^(plain|sanitized|web|tools) +\| '),
    ("apt, the end-to-end tests' tools (beside the builds)", T + r'installing: ', T + E2E_READY),
    ('apt, emscripten and Node.js (nice 10)', T + E2E_READY, T + WEB_READY),
    ('apt, the browsers (nice 10)', T + WEB_READY, T + TOOLS_READY),
    ('plain build (program, e2e)', P + r'mkdir -p build$', P + r'scripts/install-test-tools.sh build test-e2e$'),
    ("plain lane waits for the end-to-end tests' tools", P + r'scripts/install-test-tools.sh build test-e2e$', P + E2E_READY),
    ('plain lane waits for its turn (the end-to-end tests run alone)', P + r'.*flock -x build/.e2e.lock', P + r'Test project .*/build$'),
    ('end-to-end tests', P + r'Test project .*/build$', P + r'Total Test time'),
    ('browser lane waits for emscripten and Node.js', W + r'scripts/install-test-tools.sh build test-web$', W + WEB_READY),
    ('node modules (puppeteer-core, axe-core)', W + r'python3 scripts/install-node-modules', W + r'python3 tests/web/serve_test'),
    ('browser edition build (beside the end-to-end tests)', W + r'.*emcmake', W + r'scripts/install-test-tools.sh build test$'),
    ('browser lane waits for the browsers', W + r'scripts/install-test-tools.sh build test$', W + TOOLS_READY),
    ('browser lane waits for the end-to-end tests', W + r'flock -s build/.e2e.lock', W + r'browser tests: two at a time'),
    ('browser tests (four scripts, two at a time)', W + r'browser tests: two at a time', W + r'browser tests: (every|FAILED)'),
    ('ASan + UBSan build', S + r'cmake -S \. -B build-asan', S + r'cmake -S \. -B build-tsan'),
    ('ASan + UBSan tests', S + r'.*Test project .*/build-asan', S + r'Total Test time'),
    ('TSan build (tests, program)', S + r'cmake -S \. -B build-tsan', S + r'.*Test project .*/build-tsan'),
    ('TSan tests and program', S + r'.*Test project .*/build-tsan', S + r'Total Test time'),
]
# make test's own installs, in the order apt runs them: what building needs, then the tools lane's
# three sets.
INSTALLS = [PHASES[0], PHASES[2], PHASES[3], PHASES[4]]


def read_log(path):
    lines = []
    with open(path, errors='replace') as f:
        for raw in f:
            m = re.match(r'\s*([0-9.]+) (.*)', raw.rstrip('\n'))
            if m:
                lines.append((float(m.group(1)), m.group(2)))
    return lines


def span(lines, start, end):
    for i, (t, text) in enumerate(lines):
        if re.search(start, text):
            for t2, text2 in lines[i + 1:]:
                if re.search(end, text2):
                    return t, t2
            return t, None
    return None


def apt_rows(root):
    """(packages, seconds of dpkg) of each install by scripts/install-deps.sh: apt writes an
    install's Start-Date when its downloads are done and dpkg begins, its End-Date when dpkg is."""
    def when(s):
        return datetime.datetime.strptime(s.strip(), '%Y-%m-%d  %H:%M:%S')
    try:
        history = open(os.path.join(root, 'var/log/apt/history.log')).read()
    except OSError:
        return []
    rows = []
    for entry in history.split('\n\n'):
        start = re.search(r'^Start-Date: (.*)$', entry, re.M)
        end = re.search(r'^End-Date: (.*)$', entry, re.M)
        install = re.search(r'^Install: (.*)$', entry, re.M)
        # the installs of scripts/install-deps.sh, not those that made the root
        if not (start and end and install) or 'DPkg::Lock::Timeout' not in entry:
            continue
        rows.append((install.group(1).count('('), (when(end.group(1)) - when(start.group(1))).seconds))
    return rows


def main():
    lines = read_log(sys.argv[1])
    if not lines:
        print('phases.py: no stamped lines in', sys.argv[1])
        return 1
    t0 = lines[0][0]
    print('| phase | from (s) | to (s) | took (s) |')
    print('|---|---|---|---|')
    for name, start, end in PHASES:
        s = span(lines, start, end)
        if not s:
            print(f'| {name} | — | — | — |')
        elif s[1] is None:
            print(f'| {name} | {s[0] - t0:.0f} | (no end) | — |')
        else:
            print(f'| {name} | {s[0] - t0:.0f} | {s[1] - t0:.0f} | {s[1] - s[0]:.0f} |')
    print(f'| **make test, whole** | 0 | {lines[-1][0] - t0:.0f} | **{lines[-1][0] - t0:.0f}** |')
    # The first four installs are make test's own; what their apt phases spent outside dpkg went on
    # the package lists and the downloads.
    rows = apt_rows(sys.argv[2]) if len(sys.argv) > 2 else []
    for (name, start, end), row in zip(INSTALLS, rows):
        apt = span(lines, start, end)
        if apt and apt[1] is not None:
            count, dpkg = row
            print(f'{name}: {count} packages; lists and downloads {apt[1] - apt[0] - dpkg:.0f} s, '
                  f'dpkg (unpack, configure, triggers) {dpkg} s')
    for count, dpkg in rows[len(INSTALLS):]:
        print(f'apt during the tests: {count} packages, dpkg {dpkg} s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
