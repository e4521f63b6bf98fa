#!/usr/bin/env bash
# Installs, only when missing, the Debian packages one use of the source tree needs:
#   scripts/install-deps.sh run       building and running the game (make run)
#   scripts/install-deps.sh package   that, and building the .deb (make package)
#   scripts/install-deps.sh web       building the browser edition (make web): emscripten and the
#                                     text rasteriser's header, on top of what building needs
#   scripts/install-deps.sh test-build  what building the tests needs, on top of what building
#                                     the game needs: `make test` installs this first and builds
#                                     while the rest (below) unpacks
#   scripts/install-deps.sh test-e2e  that, and what the end-to-end tests and the sanitizer
#                                     builds' tests run (X servers, print server, sound server...)
#   scripts/install-deps.sh test-web  what building the browser edition and fetching its tests'
#                                     modules need (on top of test-build)
#   scripts/install-deps.sh test      all of it, the browsers too (make test); also what it does
#                                     with no argument, as test scripts call it
# (`make test` installs test-e2e, test-web and test one after the other beside the builds, so
# that the end-to-end tests start without waiting for the browsers: scripts/install-test-tools.sh.)
# Idempotent; uses sudo only when not already root. Nothing here is installed with its
# Recommends, so a player's `make run` gets no print server, X server or package checker.
set -euo pipefail

# Building and running: the compiler, Qt 6 and SDL2, and the faces the game draws with.
RUN=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev libxkbcommon-dev
  libsdl2-dev zlib1g-dev libxcb1-dev libfontconfig-dev
  # the faces the board and the print-out are drawn with (platform/font_roles.cpp)
  fonts-open-sans fonts-urw-base35 fonts-liberation2 fontconfig
)

# Building the Debian package: dpkg-shlibdeps names the libraries the program links.
PACKAGE=(dpkg-dev file)

# The browser edition: Debian's emscripten (its compiler, no download at build time), the text
# rasteriser's one header, Python for the resource arrays and the local web server, fontTools
# for the faces cut down to the game's glyphs, and brotli for the page's compressed copies.
# (python3-munkres meets fontTools' need of an assignment solver, which apt would otherwise meet
# with SciPy: with it, 27 packages and 370 MB less to unpack, the Boost headers among them.)
WEB=(emscripten libstb-dev python3 python3-fonttools python3-munkres brotli)

# Only the tests use these; none of it is needed to build or play the game. First what building
# the tests needs:
TEST_BUILD=(
  # the unit tests and the in-process benchmarks; mold links the test binaries and the
  # sanitizer builds (GNU ld when it is missing)
  libgtest-dev libgmock-dev libbenchmark-dev mold
  # the compiler cache of the test builds (a second run compiles only what changed)
  ccache
  # the headless host's text rasteriser (stb_truetype), which the headless tests draw with
  libstb-dev
)
# then what running them needs: first what the end-to-end tests and the sanitizer builds' tests
# run,
TEST_E2E=(
  # the fallback faces of each role, which the font tests draw with (the .deb recommends them)
  fonts-roboto-unhinted fonts-dejavu-core fonts-dejavu-extra
  # end-to-end tests in a real X server: the server, clicks, screenshots, the PDF print-out
  xvfb xauth xdotool x11-utils imagemagick poppler-utils
  # printing through a real CUPS queue
  cups cups-client cups-bsd printer-driver-cups-pdf
  # the package test's checks
  desktop-file-utils appstream lintian man-db
  # ---- test-only packages that end-to-end tests of window managers, compositors and sound
  # ---- servers start themselves: add them here, one group per test, with the test's name.
  # the window's icon and app id: openbox's title bar, native Wayland in Weston, pixel checks
  # (qt6-wayland is also what a Wayland session runs the game with: the .deb recommends it)
  openbox weston qt6-wayland python3
  # the window managers the frame is tested under, and XWayland in Weston; twm (with the core
  # fonts its captions are drawn in) publishes no frame extents (frame_margins_test)
  xfwm4 metacity xwayland twm xfonts-base
  # the sound server test: a user-level PulseAudio, pactl and parec, the recording's analysis;
  # dbus-launch, which libdbus runs when there is no session bus (the game must not wait for it)
  pulseaudio pulseaudio-utils dbus-x11
  # the Wayland test: weston in a window of a headless sway, whose pointer the test moves and
  # presses (through virtual_pointer.py, on python3), and grim's screenshots of it
  sway grim
  # the keyboard and screen reader tests: the accessibility bus, the board read as a screen
  # reader reads it (atspi_board.py), and Orca with its speech server (keyboard_test,
  # screen_reader_test)
  dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher
)
# then what the browser edition's tests build it with (its compiler, its font subsetter: WEB) and
# run it with: Node.js, and the certificate authorities scripts/install-node-modules.py fetches
# their puppeteer-core from the npm registry with (instead of Debian's npm, which is 349 packages
# on a new machine: a third of this list),
TEST_WEB=(nodejs ca-certificates)
# and last the browsers: Debian's Chromium, which the browser tests drive headless, and Firefox
# ESR, whose headless screenshot must show the board.
TEST_BROWSERS=(chromium firefox-esr)

case "${1:-test}" in
  run) PACKAGES=("${RUN[@]}") ;;
  package) PACKAGES=("${RUN[@]}" "${PACKAGE[@]}") ;;
  web) PACKAGES=("${RUN[@]}" "${WEB[@]}") ;;
  test-build) PACKAGES=("${RUN[@]}" "${TEST_BUILD[@]}") ;;
  test-e2e) PACKAGES=("${RUN[@]}" "${PACKAGE[@]}" "${TEST_BUILD[@]}" "${TEST_E2E[@]}") ;;
  test-web) PACKAGES=("${RUN[@]}" "${TEST_BUILD[@]}" "${WEB[@]}" "${TEST_WEB[@]}") ;;
  test) PACKAGES=("${RUN[@]}" "${PACKAGE[@]}" "${TEST_BUILD[@]}" "${TEST_E2E[@]}" "${WEB[@]}" "${TEST_WEB[@]}" "${TEST_BROWSERS[@]}") ;;
  *) echo "usage: $0 run|package|web|test-build|test-e2e|test-web|test" >&2; exit 2 ;;
esac

# What is installed, asked of dpkg once (a query a package took 3 s for the test set).
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# The test tools unpack beside `make test`'s builds, whose object files turned each of dpkg's
# syncs (one a file it writes) into a flush of the builds' writes too: the end-to-end tests' set
# took 276 s beside the builds with them and 160 s without (96 s alone), and that install is
# what the first tests wait for. So those sets are unpacked without the syncs (dpkg's
# --force-unsafe-io, as Debian's build chroots do), and written out with one sync once apt is
# done; what building and playing need is unpacked as apt always does. (The cost: should the
# machine lose power while the test tools unpack, a file of theirs may be left empty; `apt-get
# install --reinstall` on the package mends it.)
APT_IO=()
case "${1:-test}" in test-e2e | test-web | test) APT_IO=(-o Dpkg::Options::=--force-unsafe-io) ;; esac
echo "installing: ${missing[*]}" >&2
install() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "${APT_IO[@]}" "${missing[@]}" >/dev/null
}
# The package lists are read again unless this script read them less than an hour ago (`make
# test` installs in two steps); an install that fails on lists older than that reads them again.
# (The stamp is only a hint: at worst the lists are read once more.)
stamp=${TMPDIR:-/tmp}/sumbrix-apt-lists-read-$(id -u)
if [ -n "$(find "$stamp" -mmin -60 2>/dev/null)" ]; then
  install || { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq && install; }
else
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  touch "$stamp" 2>/dev/null || true
  install
fi
[ ${#APT_IO[@]} -eq 0 ] || sync
$SUDO fc-cache -f >/dev/null 2>&1 || true
