#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building, running and
# testing Sumbrix needs. Idempotent; uses sudo only when not already root.
set -euo pipefail

PACKAGES=(
  # build
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev libxkbcommon-dev
  libsdl2-dev zlib1g-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts the board and the print-out are drawn with
  fonts-open-sans fonts-roboto-unhinted fonts-urw-base35 fonts-liberation2 fonts-dejavu-extra fontconfig
  fonts-dejavu-core
  # end-to-end tests in a real X server
  xvfb xauth xdotool x11-utils imagemagick poppler-utils
  # the window's icon and app id: openbox's title bar, native Wayland in Weston, pixel checks
  openbox weston qt6-wayland python3
  # the window managers the frame is tested under, and XWayland in Weston
  xfwm4 metacity xwayland
  # the sound server test: a user-level PulseAudio, pactl and parec, the recording's analysis;
  # dbus-launch, which libdbus runs when there is no session bus (the game must not wait for it)
  pulseaudio pulseaudio-utils python3 dbus-x11
  # printing through a real CUPS queue in the end-to-end tests
  cups cups-client cups-bsd printer-driver-cups-pdf
  # the Debian package and its checks
  dpkg-dev file desktop-file-utils appstream lintian man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}" >&2
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
$SUDO fc-cache -f >/dev/null 2>&1 || true
