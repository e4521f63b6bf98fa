#!/usr/bin/env bash
# Under a window manager that publishes no frame extents (twm: a caption and a border, but no
# _NET_FRAME_EXTENTS), on a desktop that publishes its work area (set on the root here, as a
# panel's desktop does): the frame must still fill the work area with its caption on it, taking
# the frame's size from where the window manager put the window.
# Usage: frame_margins_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init frame_margins_test "${1:-}"
readonly W=1100 H=860 AREA_H=800   # the work area: the screen less a 60-px panel at the bottom

command -v twm >/dev/null || e2e_fail "twm is not installed"
e2e_xvfb "${W}x$H"
e2e_spawn env HOME="$E2E_WORK/wm-home" twm >"$E2E_WORK/twm.log" 2>&1
# twm marks the root with _MIT_PRIORITY_COLORS once it manages the screen, and names nothing
# else there: the desktop's own announcement and work area are set by hand.
e2e_until 10 sh -c 'xprop -root _MIT_PRIORITY_COLORS | grep -q CARDINAL' || e2e_fail "twm did not start"
xprop -root -f _NET_SUPPORTING_WM_CHECK 32c -set _NET_SUPPORTING_WM_CHECK 1
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$W,$AREA_H"
e2e_game --screen 1024x768
E2E_SETTLE=0 e2e_window

# The window's place, once it has stayed put for half a second (the frame checks its fill
# within 300 ms of the map and places itself once).
place() { xwininfo -id "$WID" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
last="" now=""
for _ in $(seq 100); do
    now=$(place)
    [ -n "$last" ] && [ "$now" = "$last" ] && break
    last=$now
    sleep 0.5
done
read -r x y w h <<<"$now"
echo "  the window at $x,$y, ${w}x$h, in a work area of ${W}x$AREA_H"
# Below twm's caption, inside its border, and reaching the work area's bottom within a border.
[ "$y" -ge 15 ] || e2e_fail "the window is at $x,$y: twm's caption is above the screen"
[ $((y + h)) -le "$AREA_H" ] || e2e_fail "the window reaches $((y + h)), below the work area's $AREA_H"
[ $((y + h)) -ge $((AREA_H - 8)) ] || e2e_fail "the window ends at $((y + h)): the frame does not fill the work area"
[ "$x" -ge 0 ] && [ $((x + w)) -le "$W" ] && [ "$w" -ge $((W - 16)) ] || e2e_fail "the window is ${w} wide at $x"
e2e_shot placed
e2e_keep
echo "frame_margins_test: OK"
