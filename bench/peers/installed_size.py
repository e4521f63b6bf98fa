#!/usr/bin/env python3
"""Installed size of a program with everything it pulls in, from an empty system.

    installed_size.py NAME ROOT[,ROOT...]

A ROOT is an installed package's name, a .deb file (its Depends and its own Installed-Size
count; it need not be installed), or an ELF binary (the packages that own the libraries it
links directly, as dpkg-shlibdeps would find them; the binary's own size counts too).

"Empty system" is a minimal Debian: the packages of Priority required and everything they
depend on. From the program's packages, follow Depends and Pre-Depends (not Recommends) over
dpkg's database; for "a | b" take the first alternative that is installed (else the first),
for a virtual package an installed provider. Sum Installed-Size (KiB) of every package reached
that the minimal system does not already have. Every package reached must be installed here
(the bench installs the peers first); one that is not is reported and counted as 0.
"""
import re
import subprocess
import sys

FIELDS = "${Package}\t${Status}\t${Priority}\t${Installed-Size}\t${Depends}\t${Pre-Depends}\t${Provides}\n"


def load_status():
    out = subprocess.run(["dpkg-query", "-W", "-f", FIELDS], capture_output=True, text=True, check=True).stdout
    pkgs, providers = {}, {}
    for line in out.splitlines():
        name, status, prio, size, dep, predep, prov = (line.split("\t") + [""] * 7)[:7]
        if not status.endswith("installed") or " installed" not in status:
            continue
        name = name.split(":")[0]
        pkgs[name] = {"prio": prio, "size": int(size or 0), "deps": parse_deps(", ".join(x for x in (dep, predep) if x))}
        for p in parse_alternatives(prov):
            providers.setdefault(p, []).append(name)
    return pkgs, providers


def parse_alternatives(text):
    return [re.sub(r"[\s(\[:].*", "", a.strip()) for a in text.split(",") if a.strip()]


def parse_deps(text):
    """'a (>= 1), b | c' -> [['a'], ['b', 'c']]"""
    groups = []
    for group in text.split(","):
        alts = [re.sub(r"[\s(\[].*", "", a.strip()).split(":")[0] for a in group.split("|") if a.strip()]
        if alts:
            groups.append(alts)
    return groups


def resolve(alts, pkgs, providers):
    for a in alts:
        if a in pkgs:
            return a
        for p in providers.get(a, []):
            return p
    return alts[0]


def closure(roots, pkgs, providers, missing):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        if name not in pkgs:
            missing.add(name)
            continue
        for alts in pkgs[name]["deps"]:
            todo.append(resolve(alts, pkgs, providers))
    return seen


def deb_root(path):
    """(Depends groups, own KiB) of a .deb file."""
    field = lambda f: subprocess.run(["dpkg-deb", "-f", path, f], capture_output=True, text=True).stdout.strip()
    deps = parse_deps(", ".join(x for x in (field("Depends"), field("Pre-Depends")) if x))
    return deps, int(field("Installed-Size") or 0)


def binary_root(path):
    """(Depends groups, own KiB) of an ELF binary: the owners of the libraries it links."""
    dyn = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    libs = re.findall(r"\(NEEDED\).*\[(.+)\]", dyn)
    # The library of the machine's own architecture: libc.so.6 is also in libc6-i386's lib32/.
    triplet = subprocess.run(["gcc", "-dumpmachine"], capture_output=True, text=True).stdout.strip()
    owners = []
    for lib in libs:
        found = subprocess.run(["dpkg", "-S", "*/" + lib], capture_output=True, text=True).stdout.splitlines()
        native = [l for l in found if l.rstrip().endswith(f"/{triplet}/{lib}")] or found
        if native:
            owners.append([native[0].split(":")[0].split(",")[0].strip()])
    import os
    return owners, (os.path.getsize(path) + 1023) // 1024


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    label = argv[1]
    pkgs, providers = load_status()
    missing = set()
    base = closure([n for n, p in pkgs.items() if p["prio"] == "required"], pkgs, providers, missing)
    missing.clear()
    roots, own_kib = [], 0
    for root in (r for r in argv[2].split(",") if r):
        if root.endswith(".deb"):
            deps, kib = deb_root(root)
        elif "/" in root:
            deps, kib = binary_root(root)
        else:
            roots.append(root)
            continue
        own_kib += kib
        roots += [resolve(alts, pkgs, providers) for alts in deps]
    reached = closure(roots, pkgs, providers, missing) - base
    kib = own_kib + sum(pkgs[n]["size"] for n in reached if n in pkgs)
    note = f" missing={','.join(sorted(missing))}" if missing else ""
    print(f"name={label} packages={len(reached)} installed_kib={kib}{note}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
