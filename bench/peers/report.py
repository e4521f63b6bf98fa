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

PEERS = ["aisleriot", "kpat", "bare-qt6"]
LABELS = {"sumbrix": "Sumbrix", "aisleriot": "AisleRiot (GTK 3)", "kpat": "KPatience (Qt 5)",
          "bare-qt6": "bare Qt 6 window"}
# key, heading, unit, how a run gives it
METRICS = [
    ("map_ms", "start → window mapped", "ms"),
    ("settle_ms", "start → screen settled", "ms"),
    ("rss_mib", "resident memory, idle", "MiB"),
    ("pss_mib", "proportional set size, idle", "MiB"),
    ("idle10s_cpu_ms", "CPU idle on the first screen, per 10 s", "ms"),
    ("move10s_cpu_ms", "CPU after a move, per 10 s", "ms"),
    ("click_ms", "click → first screen change", "ms"),
    ("installed_mib", "installed with dependencies", "MiB"),
]


def parse(raw):
    runs = {}
    for line in open(raw):
        f = dict(re.findall(r"(\w+)=(\S+)", line))
        if "failed" in line or int(f.get("round", 0)) == 0:
            continue
        r = runs.setdefault(f["name"], {k: [] for k, _, _ in METRICS})
        r["map_ms"].append(float(f["map_ms"]))
        r["settle_ms"].append(float(f["settle_ms"]))
        r["rss_mib"].append(int(f["rss_kb"]) / 1024)
        r["pss_mib"].append(int(f["pss_kb"]) / 1024)
        r["idle10s_cpu_ms"].append(int(f["idle10s_cpu_ms"]))
        r["move10s_cpu_ms"].append(int(f["move10s_cpu_ms"]))
        r["click_ms"] += [float(c) for c in f["click_ms"].split(",") if c and float(c) >= 0]
    return runs


def sizes(path, runs):
    for line in open(path):
        f = dict(re.findall(r"(\w+)=(\S+)", line))
        runs.setdefault(f["name"], {k: [] for k, _, _ in METRICS})["installed_mib"] = [int(f["installed_kib"]) / 1024]


def fmt(v, unit):
    if v is None:
        return "–"
    return f"{v:.0f}" if unit != "MiB" or v >= 10 else f"{v:.1f}"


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
            f"Qt {qt}; Xvfb 1024x768x24, no window manager, no sound device; "
            f"load average at the end {' '.join(load)}")


def main(argv):
    raw, size_file, nruns, command = argv[1:5]
    runs = parse(raw)
    sizes(size_file, runs)
    med = {n: {k: (statistics.median(v) if v else None) for k, v in r.items()} for n, r in runs.items()}
    s = med.get("sumbrix", {})
    names = ["sumbrix"] + [p for p in PEERS if p in med]
    print(f"Command: `{command}` — medians of {nruns} runs after a warm-up run "
          f"(clicks: 5 per run), programs started in turn.\n")
    print(f"Machine: {machine()}.\n")
    print("| measure | " + " | ".join(LABELS[n] for n in names) + " | "
          + " | ".join(f"Sumbrix / {LABELS[p].split(' (')[0]}" for p in names[1:]) + " |")
    print("|---" * (len(names) * 2) + "|")
    for key, heading, unit in METRICS:
        cells = [fmt(med[n].get(key), unit) for n in names]
        ratios = [ratio(s.get(key), med[p].get(key)) for p in names[1:]]
        print(f"| {heading} ({unit}) | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
