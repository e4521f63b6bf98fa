#!/usr/bin/env python3
"""Medians and Sumbrix/peer ratios from run.sh's raw lines, as a Markdown page.

    report.py RAW SIZES RUNS COMMAND
"""
import os
import platform
import re
import statistics
import subprocess
import sys

PEERS = ["aisleriot", "kpat", "bare-qt6", "bare-qt6-max"]
LABELS = {"sumbrix": "Sumbrix", "aisleriot": "AisleRiot (GTK 3)", "kpat": "KPatience (Qt 5)",
          "bare-qt6": "bare Qt 6 window", "bare-qt6-max": "bare Qt 6 window, maximised (1920x1080 only)"}
SCREENS = [("1024x768", "1024x768"), ("1920x1080", "1920x1080 under openbox")]
# key, heading, unit, statistic: "median", "worst" (the largest run), "round" (the largest
# ratio of one round's runs: Sumbrix's start against the peer's start just before or after it)
METRICS = []
for _screen, _label in SCREENS:
    METRICS += [
        (f"map_ms@{_screen}", f"start → window mapped, {_label}", "ms", "median"),
        (f"settle_ms@{_screen}", f"start → screen settled, {_label}", "ms", "median"),
        (f"settle_ms@{_screen}", f"start → screen settled, {_label}: worst run", "ms", "worst"),
        (f"settle_ms@{_screen}", f"start → screen settled, {_label}: worst round's ratio", "", "round"),
        (f"main_cpu_ms@{_screen}", f"main thread's CPU until settled, {_label}", "ms", "median"),
        (f"main_cpu_ms@{_screen}", f"main thread's CPU until settled, {_label}: worst run", "ms", "worst"),
    ]
for _screen, _label in SCREENS:
    METRICS += [
        (f"rss_mib@{_screen}", f"resident memory, idle, {_label}", "MiB", "median"),
        (f"rss_mib@{_screen}", f"resident memory, idle, {_label}: worst run", "MiB", "worst"),
    ]
METRICS += [
    ("pss_mib@1024x768", "proportional set size, idle, 1024x768", "MiB", "median"),
    ("idle10s_cpu_ms", "CPU idle on the first screen, per 10 s", "ms", "median"),
    ("move10s_cpu_ms", "CPU after a move, per 10 s", "ms", "median"),
    ("click_ms", "click → first screen change", "ms", "median"),
    ("installed_mib", "installed with dependencies", "MiB", "median"),
    ("beyond_bare_mib", "installed beyond the bare Qt 6 window's", "MiB", "difference"),
]


def parse(raw):
    """{name: {key: {round: [values]}}}"""
    runs = {}
    for line in open(raw):
        f = dict(re.findall(r"(\w+)=(\S+)", line))
        rnd = int(f.get("round", 0))
        if "failed" in line or rnd == 0:
            continue
        r = runs.setdefault(f["name"], {})
        screen = f.get("screen", "1024x768")

        def add(key, value):
            r.setdefault(key, {}).setdefault(rnd, []).append(value)

        add(f"map_ms@{screen}", float(f["map_ms"]))
        add(f"settle_ms@{screen}", float(f["settle_ms"]))
        if "main_cpu_ms" in f:
            add(f"main_cpu_ms@{screen}", float(f["main_cpu_ms"]))
        add(f"rss_mib@{screen}", int(f["rss_kb"]) / 1024)
        add(f"pss_mib@{screen}", int(f["pss_kb"]) / 1024)
        if "idle10s_cpu_ms" in f:
            add("idle10s_cpu_ms", int(f["idle10s_cpu_ms"]))
            add("move10s_cpu_ms", int(f["move10s_cpu_ms"]))
            for c in f["click_ms"].split(","):
                if c and float(c) >= 0:
                    add("click_ms", float(c))
    return runs


def sizes(path, runs):
    for line in open(path):
        f = dict(re.findall(r"(\w+)=(\S+)", line))
        runs.setdefault(f["name"], {})["installed_mib"] = {0: [int(f["installed_kib"]) / 1024]}
    bare = runs.get("bare-qt6", {}).get("installed_mib")
    for r in runs.values():
        if bare and "installed_mib" in r:
            r["beyond_bare_mib"] = {0: [r["installed_mib"][0][0] - bare[0][0]]}


def values(runs, name, key):
    return [v for vs in runs.get(name, {}).get(key, {}).values() for v in vs]


def statistic(runs, name, key, stat):
    v = values(runs, name, key)
    if not v or stat == "round":
        return None
    if stat == "difference":
        return v[0]
    return max(v) if stat == "worst" else statistics.median(v)


def round_ratio(runs, key, peer):
    """The largest ratio of Sumbrix's run to the peer's run of the same round."""
    mine, theirs = runs.get("sumbrix", {}).get(key, {}), runs.get(peer, {}).get(key, {})
    ratios = [statistics.median(mine[r]) / statistics.median(theirs[r])
              for r in mine if r in theirs and statistics.median(theirs[r]) > 0]
    return f"{max(ratios):.2f}" if ratios else "–"


def fmt(v, unit):
    if v is None:
        return "–"
    return f"{v:.1f}" if unit == "MiB" else f"{v:.0f}"


def ratio(a, b):
    if a is None or b is None:
        return "–"
    if b == 0:
        return "=" if a == 0 else "∞"
    return f"{a / b:.2f}"


def machine():
    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
    mem = next((int(l.split()[1]) // 1024 for l in open("/proc/meminfo") if l.startswith("MemTotal")), 0)
    debian = open("/etc/debian_version").read().strip() if os.path.exists("/etc/debian_version") else "?"
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6core6"], capture_output=True, text=True).stdout
    load = open("/proc/loadavg").read().split()[:3]
    return (f"{cpu}, {os.cpu_count()} cores, {mem} MiB; Debian {debian}, kernel {platform.release()}, "
            f"Qt {qt}; Xvfb 1024x768x24 (no window manager) and 1920x1080x24 (openbox), no sound device; "
            f"load average at the end {' '.join(load)}")


def main(argv):
    raw, size_file, nruns, command = argv[1:5]
    runs = parse(raw)
    sizes(size_file, runs)
    names = ["sumbrix"] + [p for p in PEERS if p in runs]
    print(f"Command: `{command}` — medians and worst runs of {nruns} rounds after a warm-up "
          f"round, programs started in turn; CPU and clicks from the first rounds of the "
          f"1024x768 screen (5 clicks a round).\n")
    print(f"Machine: {machine()}.\n")
    print("| measure | " + " | ".join(LABELS[n] for n in names) + " | "
          + " | ".join(f"Sumbrix / {LABELS[p].split(' (')[0]}" for p in names[1:]) + " |")
    print("|---" * (len(names) * 2) + "|")
    for key, heading, unit, stat in METRICS:
        if stat == "round":
            cells = ["" for _ in names]
            ratios = [round_ratio(runs, key, p) for p in names[1:]]
        else:
            cells = [fmt(statistic(runs, n, key, stat), unit) for n in names]
            mine = statistic(runs, "sumbrix", key, stat)
            ratios = [ratio(mine, statistic(runs, p, key, stat)) if stat != "difference" else "–"
                      for p in names[1:]]
        unit_text = f" ({unit})" if unit else ""
        print(f"| {heading}{unit_text} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
