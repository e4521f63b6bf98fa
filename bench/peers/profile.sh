#!/usr/bin/env bash
# Where the start goes, in instructions, which a busy machine does not change:
#   bench/peers/profile.sh BUILD_DIR        (after bench/peers/run.sh has built its probes)
# Runs build/sumbrix --screen 1024x768 and the bare Qt 6 window under callgrind, each in an Xvfb
# 1024x768 of its own, until the screen settled (xwatch's rule, 3 s of quiet for valgrind's
# pace), dumps the counts then, and prints each one's main-thread total and its main phases.
# The profiles stay in BUILD_DIR/peers/callgrind.* for callgrind_annotate.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?usage: profile.sh BUILD_DIR}" && pwd)
OUT=$BUILD/peers
XW=$OUT/xwatch BARE=$OUT/bare_qt_window
[ -x "$XW" ] && [ -x "$BARE" ] || { echo "profile.sh: run bench/peers/run.sh $1 first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "profile.sh: needs valgrind (apt-get install valgrind)" >&2; exit 1; }

n=90; while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
work=$(mktemp -d); chmod 700 "$work"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1); buspid=$(echo "$bus" | tail -1)
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
unset SDL_AUDIODRIVER QT_QPA_PLATFORM
cleanup() { kill "$buspid" "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

profile() {   # profile NAME CMD...
  local name=$1 line pid; shift
  rm -f "$OUT/callgrind.$name"*
  line=$("$XW" launch 2000 3000 120000 -- valgrind --tool=callgrind --separate-threads=yes \
         --callgrind-out-file="$OUT/callgrind.$name" "$@" 2>/dev/null)
  pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
  callgrind_control -d "$pid" >/dev/null 2>&1
  kill "$pid"; sleep 2; kill -9 "$pid" 2>/dev/null || true
  local main="$OUT/callgrind.$name.1-01"   # the first dump's first thread: the main thread
  echo "== $name: main thread $(sed -n 's/^summary: //p' "$main") instructions until settled"
  callgrind_annotate --auto=no --inclusive=yes "$main" 2>/dev/null |
    grep -E "[: ]main \[|QApplication::QApplication\(|QWidget::show\(\)|CWnd::ShowWindow|CWnd::UpdateWindow|CreateDocumentAndWindows|RunMessageLoop\(\)|QApplication::exec\(\)|paintAndFlush" |
    grep -v '=>' | sed -E 's/ \[.*//; s/\?\?\?://; s#/[^ ]*/##' | head -12
}
profile sumbrix "$BUILD/sumbrix" --screen 1024x768
profile bare-qt6 "$BARE"
