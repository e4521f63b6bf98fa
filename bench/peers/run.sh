#!/usr/bin/env bash
# Sumbrix against its peers, measured from outside in an Xvfb of its own:
#   bench/peers/run.sh BUILD_DIR [RUNS [FULL_RUNS]]   (make bench-peers runs it on build/)
# Starts build/sumbrix --screen 1024x768, KPatience (kpat), AisleRiot (sol) and a bare Qt 6
# Widgets window built here, one after the other, RUNS counted rounds (10 by default) after a
# warm-up round, on two screens: a 1024x768 one with no window manager (Sumbrix shown 1:1) and
# a 1920x1080 one under openbox (Sumbrix's frame maximised, the board scaled to fit; there the
# bare window is also started maximised, the floor of a window that fills the screen). Every
# start gives the time to the window mapped and to the screen settled and the resident memory
# once idle. In the first FULL_RUNS rounds (3 by default) of the 1024x768
# screen each program also gives its CPU over 10 s idle, click to first screen change (5 clicks)
# and CPU over 10 s after a move (Sumbrix: a card picked, the countdown running). Then the
# installed size of each with its dependencies from a minimal Debian (installed_size.py). Writes
# BUILD_DIR/peers/results.md (medians, worst runs, Sumbrix/peer ratios, the machine) and the
# raw lines beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?usage: run.sh BUILD_DIR [RUNS]}" && pwd)
RUNS=${2:-10}
FULL_RUNS=${3:-3}
SUMBRIX=$BUILD/sumbrix
OUT=$BUILD/peers
mkdir -p "$OUT"
[ -x "$SUMBRIX" ] || { echo "run.sh: $SUMBRIX is not built" >&2; exit 1; }

# The peers and the measuring tools are for measuring only: installed here, not by install-deps.
need=(kpat aisleriot xvfb x11-utils openbox dbus dbus-x11 gcc g++ pkg-config qt6-base-dev
      libx11-dev libxdamage-dev libxfixes-dev libxtst-dev python3 binutils)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "installing for the bench: ${missing[*]}" >&2
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

XW=$OUT/xwatch BARE=$OUT/bare_qt_window
gcc -O2 -o "$XW" "$here/xwatch.c" -lX11 -lXdamage -lXfixes -lXtst
g++ -O2 -fPIC -o "$BARE" "$here/bare_qt_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)

# Two displays, a session bus and a home of our own, so nothing of the user's leaks in.
SCREENS=(1024x768 1920x1080)
declare -A DISPLAY_OF
xvfbs=()
n=90
for screen in "${SCREENS[@]}"; do
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp -noreset >/dev/null 2>&1 & xvfbs+=($!)
  DISPLAY_OF[$screen]=:$n
  n=$((n + 1))
done
export DISPLAY=${DISPLAY_OF[1024x768]}
work=$(mktemp -d); chmod 700 "$work"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1); buspid=$(echo "$bus" | tail -1)
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
unset SDL_AUDIODRIVER QT_QPA_PLATFORM
wm=""
cleanup() { kill $wm "$buspid" "${xvfbs[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for screen in "${SCREENS[@]}"; do
  for _ in $(seq 50); do DISPLAY=${DISPLAY_OF[$screen]} xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
done
# The large screen is a desktop's: a window manager (openbox, LXQt's, with its own defaults)
# places every program's window there, and maximises Sumbrix's frame, so its board is scaled.
DISPLAY=${DISPLAY_OF[1920x1080]} openbox >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do
  DISPLAY=${DISPLAY_OF[1920x1080]} xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# name | y below which updates are ignored (status bars) | click point (no spin) | move point | command
PROGRAMS=(
  "sumbrix|2000|276 54|400 180|$SUMBRIX --screen 1024x768"
  "aisleriot|560|57 148|57 148|/usr/games/sol --variation klondike"
  "kpat|515|84 128|84 128|/usr/games/kpat --gametype klondike"
  "bare-qt6|2000|300 300|300 300|$BARE"
  "bare-qt6-max|2000|300 300|300 300|$BARE --maximized"
)
# The bare window maximised, as Sumbrix's frame is: the floor of a window that fills the large
# screen. Only there: with no window manager nothing maximises it.
only_on_large_screen="bare-qt6-max"

cpu_ms() { awk -v t="$(getconf CLK_TCK)" '{print int(($14 + $15) * 1000 / t)}' "/proc/$1/stat"; }

measure() {   # measure ROUND SCREEN FULL NAME YCUT "CX CY" "MX MY" CMD...
  local round=$1 screen=$2 full=$3 name=$4 ycut=$5 click=$6 move=$7; shift 7
  local line pid c0 c1 rss pss main_cpu extra=""
  line=$(XWATCH_LOG=$OUT/$name.log "$XW" launch "$ycut" 1500 30000 -- "$@") || true
  pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
  [ -n "$pid" ] && [ -d /proc/$pid ] || { echo "round=$round screen=$screen name=$name failed: $line" >> "$OUT/raw.txt"; return; }
  # The main thread's CPU time until the screen settled (it has been idle since): what the
  # player waits for, and a figure a busy machine moves less than the wall clock.
  main_cpu=$(awk '{printf "%.1f", $1 / 1e6}' "/proc/$pid/task/$pid/schedstat")
  sleep 2
  rss=$(awk '/VmRSS/{print $2}' /proc/$pid/status); pss=$(awk '/^Pss:/{print $2}' /proc/$pid/smaps_rollup)
  if [ "$full" = 1 ]; then
    local idle after firsts=()
    c0=$(cpu_ms "$pid"); sleep 10; c1=$(cpu_ms "$pid"); idle=$((c1 - c0))
    for _ in 1 2 3 4 5; do
      firsts+=("$("$XW" click $click "$ycut" 800 5000 | sed -n 's/.*first_ms=\([-0-9.]*\).*/\1/p')")
    done
    # A move: for Sumbrix a card is picked (the wheel spins 2-3 s), then the countdown runs.
    "$XW" click $move "$ycut" 300 6000 >/dev/null; sleep 4
    c0=$(cpu_ms "$pid"); sleep 10; c1=$(cpu_ms "$pid"); after=$((c1 - c0))
    extra="idle10s_cpu_ms=$idle click_ms=$(IFS=,; echo "${firsts[*]}") move10s_cpu_ms=$after"
  fi
  echo "round=$round screen=$screen name=$name $line main_cpu_ms=$main_cpu rss_kb=$rss pss_kb=$pss $extra" | tee -a "$OUT/raw.txt"
  kill "$pid" 2>/dev/null
  for _ in $(seq 20); do [ -d /proc/$pid ] || break; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
}

: > "$OUT/raw.txt"
for round in $(seq 0 "$RUNS"); do   # round 0 warms the caches and is not counted
  for screen in "${SCREENS[@]}"; do
    full=0
    [ "$screen" = 1024x768 ] && [ "$round" -ge 1 ] && [ "$round" -le "$FULL_RUNS" ] && full=1
    for entry in "${PROGRAMS[@]}"; do
      IFS='|' read -r name ycut click move cmd <<<"$entry"
      [ "$name" = "$only_on_large_screen" ] && [ "$screen" != 1920x1080 ] && continue
      # shellcheck disable=SC2086
      DISPLAY=${DISPLAY_OF[$screen]} measure "$round" "$screen" "$full" "$name" "$ycut" "$click" "$move" $cmd
    done
  done
done

# Installed sizes: the peers' packages; Sumbrix's .deb if one was built, else its binary as the
# package ships it (stripped), its print module, and what its package names by hand (SDL2, the fonts); the bare window's binary
# and Qt's X11 plugin.
deb=$(ls "$BUILD"/sumbrix_*.deb 2>/dev/null | head -1 || true)
strip -o "$OUT/sumbrix.stripped" "$SUMBRIX"
# The print module the program loads to print, with the libraries it links (Qt PrintSupport).
strip -o "$OUT/sumbrix-print.stripped" "$BUILD/sumbrix-print.so"
depends=$(grep 'set(CPACK_DEBIAN_PACKAGE_DEPENDS' "$here/../../cmake/Packaging.cmake" | grep -o '"[^"]*"' | sed 's/([^)]*)//g' | tr -d '" ')
{
  "$here/installed_size.py" sumbrix "${deb:-$OUT/sumbrix.stripped,$OUT/sumbrix-print.stripped,qt6-qpa-plugins,$depends}"
  "$here/installed_size.py" aisleriot aisleriot
  "$here/installed_size.py" kpat kpat
  "$here/installed_size.py" bare-qt6 "$BARE,qt6-qpa-plugins"
  "$here/installed_size.py" bare-qt6-max "$BARE,qt6-qpa-plugins"
} > "$OUT/sizes.txt"

python3 "$here/report.py" "$OUT/raw.txt" "$OUT/sizes.txt" "$RUNS" "bench/peers/run.sh ${1} ${RUNS} ${FULL_RUNS}" > "$OUT/results.md"
cat "$OUT/results.md"
