#!/usr/bin/env bash
# The program's identity on the desktop. In an X server: the frame's WM_CLASS leads to the
# desktop file (its StartupWMClass), and _NET_WM_ICON holds the program's icon at 16, 32, 48
# and 64 px, pixel for pixel the icons the package installs; under openbox the title bar shows
# it. Under Weston, natively on Wayland: the app id is the desktop file's name and Qt's own
# title bar shows the icon. Screenshots: openbox.png, weston.png.
# Usage: window_identity_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init window_identity_test "${1:-}"
here=$(cd "$(dirname "$0")" && pwd)
desktop_file="$here/../../data/io.github.sumbrix.Sumbrix.desktop"
icon_dir="$(dirname "$PROG")/res/icons/hicolor"
[ -f "$icon_dir/16x16/apps/sumbrix.png" ] || e2e_fail "no icons beside the program under $icon_dir"
# The icon's darker card blue, and how many pixels of it a title bar's icon shows at least.
icon_blue=0030B0
icon_blue_pixels=4

# shows_icon SHOT X Y W H: screenshots SHOT until the rectangle holds the icon's blue, for at
# most 10 s (a window manager or compositor under load draws the title bar late); says how
# much it found.
blue=0
icon_blue_in() {
    e2e_shot "$1" && blue=$("$E2E_PYTHON" "$here/icon_check.py" count-near "$E2E_WORK/$1.png" "$2" "$3" "$4" "$5" "$icon_blue" 48) &&
        [ "$blue" -ge "$icon_blue_pixels" ]
}
shows_icon() {
    local found=0
    blue=0
    e2e_wait 10 icon_blue_in "$@" || found=1
    echo "  $blue pixels of the icon's blue at the left of the title bar"
    return $found
}

e2e_step "WM_CLASS and _NET_WM_ICON of the frame"
e2e_xvfb 1280x1024
e2e_game --screen 800x600
e2e_window
wm_class=$(xprop -id "$WID" WM_CLASS)
echo "  $wm_class"
[ "$wm_class" = 'WM_CLASS(STRING) = "sumbrix", "Sumbrix"' ] || e2e_fail "the frame's $wm_class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[ "$startup_class" = Sumbrix ] || e2e_fail "the desktop file's StartupWMClass is '$startup_class', not the frame's class"
xprop -id "$WID" -notype 32c _NET_WM_ICON >"$E2E_WORK/net_wm_icon.txt"
"$E2E_PYTHON" "$here/icon_check.py" net-wm-icon "$E2E_WORK/net_wm_icon.txt" "$icon_dir" 16 32 48 64 ||
    e2e_fail "_NET_WM_ICON is not the program's icon"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10

e2e_step "the icon in openbox's title bar"
e2e_wm openbox
e2e_game --screen 800x600
e2e_window
# The title bar: above the client, as tall as the frame's top edge, the icon at its left.
read -r _ _ top _ < <(xprop -id "$WID" -notype _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
X=$(xwininfo -id "$WID" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$WID" | sed -n 's/.*Absolute upper-left Y: *//p')
echo "  client at $X,$Y; title bar $top px"
[ "${top:-0}" -gt 8 ] || e2e_fail "openbox gave the frame no title bar (extents: $(xprop -id "$WID" _NET_FRAME_EXTENTS))"
shows_icon openbox "$((X > 8 ? X - 8 : 0))" "$((Y > top ? Y - top : 0))" "$((3 * top))" "$top" ||
    e2e_fail "openbox's title bar shows no program icon (see openbox.png)"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10
kill "$E2E_WM_PID"
e2e_wait_exit "$E2E_WM_PID" 10

e2e_step "the app id and the title bar's icon under Weston, natively on Wayland"
e2e_weston 1024x768
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 e2e_game --screen 800x600
e2e_until 30 grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$E2E_WORK/game.log" ||
    e2e_fail "the program set no app id on Wayland"
app_id=$(grep -o -m1 'set_app_id("[^"]*")' "$E2E_WORK/game.log")
echo "  $app_id"
[ "$app_id" = 'set_app_id("io.github.sumbrix.Sumbrix")' ] || e2e_fail "the Wayland app id is $app_id"
# Maximised under the shell's 32-px panel: Qt's title bar starts there, the icon at its left.
shows_icon weston 0 32 48 32 || e2e_fail "Qt's title bar on Wayland shows no program icon (see weston.png)"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10
e2e_keep
echo "window_identity_test: PASS"
