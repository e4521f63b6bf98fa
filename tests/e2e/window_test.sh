#!/usr/bin/env bash
# The real program's window in an X server of its own: bad command lines and a missing display
# give one line and a non-zero exit; the window opens at the emulated client size with the
# frame's caption and menu, is screenshotted, and File > Exit leaves with exit code 0.
# Usage: window_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init window_test "${1:-}"
prog=$PROG work=$E2E_WORK
fail() { e2e_fail "$@"; }
step() { e2e_step "$@"; }

# Runs the program with the given arguments and environment changes; it must leave non-zero
# with exactly one line on stderr that contains $1, and without a core dump.
expect_one_line() {
    local want=$1
    shift
    local status=0
    (ulimit -c 0; env "$@" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" -ne 0 ] || fail "'$*' left with status 0"
    [ "$status" -lt 128 ] || fail "'$*' was killed by signal $((status - 128)): $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$*' wrote $(wc -l <"$work/err") lines to stderr: $(cat "$work/err")"
    grep -q -- "$want" "$work/err" || fail "'$*' said '$(cat "$work/err")', not something about '$want'"
    echo "  $(cat "$work/err")"
}

step "bad command lines"
for bad in abc 0x0 -5x3 99999x99999; do
    expect_one_line "$bad" DISPLAY=:0 "$prog" --screen "$bad"
done
expect_one_line "--fullscreen" DISPLAY=:0 "$prog" --fullscreen
"$prog" --help | grep -q -- "--screen" || fail "--help does not list --screen"
"$prog" --version | grep -q "1.0.0.1" || fail "--version does not name 1.0.0.1"

step "no display"
expect_one_line "DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prog"
expect_one_line "display" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4747 "$prog"

step "starting in its own Xvfb"
e2e_xvfb 1280x1024
e2e_game --screen 800x600
e2e_window
wid=$WID
game_pid=$GAME_PID

step "the window"
kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log" >&2; fail "the program ended on its own"; }
name=$(xdotool getwindowname "$wid")
echo "  caption: $name"
case "$name" in
*" - Sumbrix") ;;
*) fail "the caption '$name' does not end in ' - Sumbrix'" ;;
esac
xprop -id "$wid" WM_CLASS | grep -q '"Sumbrix"' || fail "WM_CLASS is $(xprop -id "$wid" WM_CLASS)"
# With no window manager the window keeps its own size: the 796x532 client of an 800x600
# screen once (1280x1024 fits no more), under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "  geometry: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" -eq 796 ] || fail "the window is $WIDTH px wide, not 796"
[ "$HEIGHT" -gt 532 ] && [ "$HEIGHT" -lt 580 ] || fail "the window is $HEIGHT px high, not 532 plus a menu bar"
e2e_shot window "$wid"
colours=$(identify -format '%k' "$work/window.png")
[ "$colours" -gt 4 ] || fail "the window shows only $colours colours: the board was not drawn"
menu_bar=$((HEIGHT - 532))
# The client area begins below the menu bar: its bottom-left pixel is the board's white.
corner=$(convert "$work/window.png" -format '%[pixel:p{2,'$((HEIGHT - 3))'}]' info:)
case "$corner" in
white | "srgb(255,255,255)") ;;
*) fail "the client area's corner is $corner, not white" ;;
esac
echo "  screenshot: window.png ($colours colours, menu bar $menu_bar px)"

step "leaving through File > Exit"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+f
e2e_wait 5 e2e_other_window || fail "Alt+F opened no menu"
e2e_shot file-menu
xdotool key --clearmodifiers x
e2e_wait_exit "$game_pid" 15
[ "$E2E_STATUS" -eq 0 ] || fail "the program left with status $E2E_STATUS"
echo "window_test: OK"
