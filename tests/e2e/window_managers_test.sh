#!/usr/bin/env bash
# The frame under the window managers people run: under openbox, xfwm4 and metacity, on a
# 1920x1080 and a 1366x768 screen, the frame covers the work area at every start, from the
# moment it is mapped (never shown small first and grown), and stays so, and the window
# manager offers no moving, resizing or maximising (no button to restore it to a broken size).
# xfwm4 ten starts in a row with a busy loop on one core, where it used to race.
# Usage: window_managers_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init window_managers_test "${1:-}"

# The first four numbers of a root or window property of cardinals, space separated.
cardinals() { xprop "$@" | awk -F' = ' 'NF > 1 { split($2, v, ", "); print v[1], v[2], v[3], v[4] }'; }

# "x y w h" of the frame: the client's place on the screen widened by the frame's extents.
frame_rect() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    read -r left right top bottom <<<"$(cardinals -id "$WID" _NET_FRAME_EXTENTS)"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# True when the frame covers the work area, and its caption is on the screen; the frame's
# place in $FRAME.
covers_work_area() {
    local wx wy ww wh fx fy fw fh
    read -r wx wy ww wh <<<"$(cardinals -root _NET_WORKAREA)"
    FRAME=$(frame_rect) && read -r fx fy fw fh <<<"$FRAME" || return 1
    [ "$fx" -le "$wx" ] && [ "$fy" -le "$wy" ] && [ $((fx + fw)) -ge $((wx + ww)) ] && [ $((fy + fh)) -ge $((wy + wh)) ] &&
        [ "$fy" -ge 0 ]
}

# Records the creation, configuration and mapping of the root window's children (the window
# managers' frames) in $E2E_WORK/root.xev from now on; $XEV_PID. Ready once it has seen a
# property of the root window that the script sets.
watch_root() {
    : >"$E2E_WORK/root.xev"
    e2e_spawn xev -root -event substructure -event property >"$E2E_WORK/root.xev"
    XEV_PID=$E2E_PID
    e2e_wait 5 root_watched || e2e_fail "xev does not report the root window's events"
}
root_watched() {
    xprop -root -f _E2E_MARK 32c -set _E2E_MARK 1
    grep -q _E2E_MARK "$E2E_WORK/root.xev"
}

# The window on the root window that holds window $1: the window manager's frame around it.
top_level() {
    local w=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while parent=$(xwininfo -children -id "$w" | awk '/Parent window id:/ {print $4}') && [ "$parent" != "$root" ]; do
        w=$parent
    done
    echo "$w"
}

# Where the window manager's frame was each time it was mapped or changed while mapped, from
# the recorded events; prints each place that did not cover the work area ("mapped at" or
# "then"), nothing when every one did. The frame's first place must be its full one: a frame
# mapped small and grown is a window seen to jump and a board drawn twice.
small_maps() {
    local top wx wy ww wh
    top=$(top_level "$(printf '0x%x' "$WID")")
    read -r wx wy ww wh <<<"$(cardinals -root _NET_WORKAREA)"
    awk 'BEGIN { RS = "" } { gsub(/[ \n]+/, " "); print }' "$E2E_WORK/root.xev" |
        sed -nE 's/^(CreateNotify|ConfigureNotify|MapNotify|UnmapNotify) .*(event|parent) 0x[0-9a-f]+, window (0x[0-9a-f]+),(.*)$/\1 \3 \4/p' |
        sed -E 's/ \((-?[0-9]+),(-?[0-9]+)\), width ([0-9]+), height ([0-9]+),? border_width ([0-9]+).*/ \1 \2 \3 \4 \5/' |
        awk -v top="$top" -v wx="$wx" -v wy="$wy" -v ww="$ww" -v wh="$wh" '
            function covers() { return x <= wx && y <= wy && x + w >= wx + ww && y + h >= wy + wh }
            function place() { return w "x" h "+" x "+" y }
            $2 != top { next }
            $1 == "CreateNotify" || $1 == "ConfigureNotify" {
                x = $3; y = $4; w = $5 + 2 * $7; h = $6 + 2 * $7
                if (mapped && !covers()) print "then " place()
            }
            $1 == "MapNotify" { mapped = 1; if (!covers()) print "mapped at " place() }
            $1 == "UnmapNotify" { mapped = 0 }'
}

# The frame checks its place 300 ms after its map and after any change: what it does then is
# seen by watching for 500 ms from the map or the change.
WATCH_MS=500

# True when the window manager offers neither moving nor resizing the window.
fixed() { ! xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS | grep -Eq '_NET_WM_ACTION_(MOVE|RESIZE)\b'; }

# start WM SCREEN N: one start of the game, watched from before its map (the root window's
# events recorded until the caller ends $XEV_PID); its frame must cover the work area from its
# map on (within 5 s), be so still 500 ms after the map, and the window manager must offer no
# moving or resizing.
start() {
    local wm=$1 screen=$2 n=$3 mapped
    watch_root
    e2e_game
    E2E_SETTLE=0 e2e_window
    mapped=$(e2e_now_ms)
    e2e_wait 5 covers_work_area ||
        e2e_fail "$wm on $screen, start $n: the frame is $(frame_rect | tr ' ' ,), the work area $(cardinals -root _NET_WORKAREA | tr ' ' ,)"
    e2e_sleep_until $((mapped + WATCH_MS))
    check_places "$wm on $screen, start $n"
    e2e_wait 5 fixed || e2e_fail "$wm on $screen, start $n: the window manager offers $(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)"
    echo "  $wm on $screen, start $n: frame ${FRAME// /,}"
}

# check_places LABEL: the frame covers the work area now, and did at every place recorded since
# its map.
check_places() {
    local small
    covers_work_area || e2e_fail "$1: the frame no longer covers the work area: $(frame_rect | tr ' ' ,)"
    small=$(small_maps)
    [ -z "$small" ] || e2e_fail "$1: the frame did not cover the work area $(cardinals -root _NET_WORKAREA | tr ' ' ,) from its map on: ${small//$'\n'/; }"
}

# Ends the game (and then the window manager) started last.
end() {
    kill "$1"
    e2e_wait_exit "$1" 10
}

for screen in 1920x1080 1366x768; do
    e2e_step "a $screen screen"
    e2e_xvfb "$screen"
    for wm in openbox xfwm4 metacity; do
        e2e_wm "$wm"
        start "$wm" "$screen" 1
        # A double click on the caption, which restores a maximised window, changes nothing: not
        # at once (the window manager answers it as it comes) nor when the frame has checked its
        # place, with 300 ms more for a busy machine.
        read -r fx fy fw _ <<<"$(frame_rect)"
        xdotool mousemove $((fx + fw / 3)) $((fy + 8)) click --repeat 2 --delay 80 1
        e2e_sleep_until $(($(e2e_now_ms) + WATCH_MS + 300))
        check_places "$wm on $screen, after a double click on the caption"
        end "$XEV_PID"
        e2e_shot "$wm-$screen"
        colours=$(identify -format '%k' "$E2E_WORK/$wm-$screen.png")
        [ "$colours" -gt 16 ] || e2e_fail "$wm on $screen: the screen shows only $colours colours"
        end "$GAME_PID"
        end "$E2E_WM_PID"
    done
    end "$E2E_XVFB_PID"
done

e2e_step "xfwm4, ten starts with one core busy"
e2e_xvfb 1920x1080
e2e_spawn sh -c 'while :; do :; done'
busy=$E2E_PID
e2e_wm xfwm4
for n in $(seq 10); do
    start xfwm4 1920x1080 "$n"
    end "$XEV_PID"
    end "$GAME_PID"
done
end "$busy"
echo "window_managers_test: OK"
