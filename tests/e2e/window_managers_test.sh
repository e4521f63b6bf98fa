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
cardinals() { xprop "$@" | cut -d= -f2 | tr -d ' ' | cut -d, -f1-4 | tr , ' '; }

# "x y w h" of the frame: the client's place on the screen widened by the frame's extents.
frame_rect() {
    local info x y w h left right top bottom
    info=$(xwininfo -id "$WID")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r left right top bottom <<<"$(cardinals -id "$WID" _NET_FRAME_EXTENTS)"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# True when the frame covers the work area, and its caption is on the screen.
covers_work_area() {
    local wx wy ww wh fx fy fw fh
    read -r wx wy ww wh <<<"$(cardinals -root _NET_WORKAREA)"
    read -r fx fy fw fh <<<"$(frame_rect)" || return 1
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
    e2e_until 5 root_watched || e2e_fail "xev does not report the root window's events"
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

# start WM SCREEN N: one start of the game; its frame must cover the work area from its map on
# (within 5 s), be so still half a second later, and the window manager must offer no moving
# or resizing.
start() {
    local wm=$1 screen=$2 n=$3 actions small
    watch_root
    e2e_game
    E2E_SETTLE=0 e2e_window
    e2e_until 5 covers_work_area ||
        e2e_fail "$wm on $screen, start $n: the frame is $(frame_rect | tr ' ' ,), the work area $(cardinals -root _NET_WORKAREA | tr ' ' ,)"
    sleep 0.5
    covers_work_area || e2e_fail "$wm on $screen, start $n: the frame no longer covers the work area: $(frame_rect | tr ' ' ,)"
    small=$(small_maps)
    [ -z "$small" ] || e2e_fail "$wm on $screen, start $n: the frame did not cover the work area $(cardinals -root _NET_WORKAREA | tr ' ' ,) from its map on: ${small//$'\n'/; }"
    end "$XEV_PID"
    actions=$(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
    if grep -Eq '_NET_WM_ACTION_(MOVE|RESIZE)\b' <<<"$actions"; then
        e2e_fail "$wm on $screen, start $n: the window manager offers $actions"
    fi
    echo "  $wm on $screen, start $n: frame $(frame_rect | tr ' ' ,)"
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
        # A double click on the caption, which restores a maximised window, changes nothing.
        read -r fx fy fw _ <<<"$(frame_rect)"
        xdotool mousemove $((fx + fw / 3)) $((fy + 8)) click --repeat 2 --delay 80 1
        sleep 1
        covers_work_area || e2e_fail "$wm on $screen: a double click on the caption left the frame at $(frame_rect | tr ' ' ,)"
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
    end "$GAME_PID"
done
end "$busy"
echo "window_managers_test: OK"
