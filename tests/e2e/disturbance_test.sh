#!/usr/bin/env bash
# The real program while its window is disturbed during a handler that blocks: resized,
# minimised and restored (unmapped and mapped again: there is no window manager), covered and
# uncovered, during a wheel spin and during the set-end sound. It must not crash or hang, must
# keep the game in progress, and must show the board again as the game's state draws it.
# Usage: disturbance_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init disturbance_test "${1:-}"
work=$E2E_WORK
# The window screenshots are PPM (quick to take and read); kept as PNG.
as_png() { local f; for f in "$work"/*.ppm; do [ -e "$f" ] && convert "$f" "${f%.ppm}.png"; done; return 0; }
fail() { as_png; e2e_fail "$@"; }
step() { e2e_step "$@"; }

e2e_xvfb 1280x1024
e2e_game --screen 1024x768
e2e_window
wid=$WID game_pid=$GAME_PID
eval "$(xdotool getwindowgeometry --shell "$wid")"
W=$WIDTH H=$HEIGHT WX=$X WY=$Y
bar=$((H - 700)) # the menu bar above the 1020x700 client
e2e_board_at "$WX" $((WY + bar))
# The board of a 1020-px client: the row's left at 149, its top at 94 (client pixels).
deck_left=149 deck_y=154

alive() { kill -0 "$game_pid" 2>/dev/null || fail "the program ended: $(cat "$work/game.log")"; }
click() { xdotool mousemove --window "$wid" "$1" $(($2 + bar)) click 1; }
slot_x() { echo $((deck_left + 16 * $1 + 6)); }
# The window as it was placed at the start (the root screenshots of e2e_shot show the screen).
shot() { import -window root -crop "${W}x${H}+${WX}+${WY}" +repage "$work/$1.ppm"; }
# Pixels of exactly one colour in a screenshot.
count() { convert "$work/$1.ppm" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:int(w*h*mean)]" info:; }
# Pixels that differ clearly between two window screenshots, leaving out the countdown's digits,
# which tick (not when a third argument says the pictures are not whole windows). Text drawn
# again over itself darkens its anti-aliased edges a little; that is not counted.
differ() {
    local mask=(-fill black -draw "rectangle 140,0 300,$((bar + 70))")
    [ -z "${3:-}" ] || mask=()
    convert "$work/$1.ppm" "${mask[@]}" "$work/m1.ppm"
    convert "$work/$2.ppm" "${mask[@]}" "$work/m2.ppm"
    compare -metric AE -fuzz 35% "$work/m1.ppm" "$work/m2.ppm" null: 2>&1 || true
}
# A checksum of window screenshot NAME without the countdown's digits.
masked_sum() { convert "$work/$1.ppm" -fill black -draw "rectangle 140,0 300,$((bar + 70))" -depth 8 rgb:- | md5sum; }
# settle NAME: waits (10 s at most) until window screenshot NAME is the same as one taken 0.2 s
# before it, the countdown left out.
settle() {
    local before now end=$(($(e2e_now_ms) + 10000))
    shot "$1" && before=$(masked_sum "$1")
    while :; do
        sleep 0.2
        shot "$1" && now=$(masked_sum "$1")
        last_sum=$now
        [ "$now" != "$before" ] || return 0
        [ "$(e2e_now_ms)" -lt "$end" ] || return 1
        before=$now
    done
}

# The covers: xmessage windows whose every part has the cover's colour as its background, which
# the X server paints as it maps them; started once, off the screen, and kept unmapped until
# needed (starting one takes longer than some of the handlers last).
declare -A cover_wid=()
start_cover() { # NAME W H
    e2e_spawn xmessage -title "$1" -geometry "$2x$3+1400+0" -bg '#C903C9' -fg '#C903C9' -bd '#C903C9' -buttons '' ' '
    e2e_wait 10 find_cover "$1" || fail "no window of the cover $1"
    xdotool windowunmap --sync "${cover_wid[$1]}"
}
find_cover() { cover_wid[$1]=$(xdotool search --onlyvisible --name "^$1\$" | head -n1) && [ -n "${cover_wid[$1]}" ]; }
# The xdotool commands that map a cover at X,Y and unmap it again. The X server takes one
# client's requests in order and paints a window's background as it maps it, so a cover mapped
# and unmapped by one xdotool has been on the screen, whole, in between.
cover_at() { echo windowmove "${cover_wid[$1]}" "$2" "$3" windowmap "${cover_wid[$1]}"; }
uncover() { echo windowunmap "${cover_wid[$1]}"; }
start_cover cover 500 360
start_cover cover-all "$W" "$H"

# Everything the window can go through (the set's end below goes through the same), a tenth of
# a second in each state: early in a spin the wheel's frames come 13 to 40 ms apart, so each
# state sees frames drawn and presented.
disturb_slowly() {
    xdotool windowsize "$wid" 700 500 sleep 0.1 windowunmap --sync "$wid" sleep 0.1 windowmap --sync "$wid" sleep 0.1 \
        $(cover_at cover 150 120) sleep 0.1 $(uncover cover) windowsize "$wid" "$W" "$H"
}
# still_in_handler WHAT: the game still sleeps in the handler the disturbances were made in
# (looked at for a moment, as it also draws between its sleeps).
still_in_handler() { e2e_wait 0.3 e2e_in_handler || fail "$1 was over before the disturbances were"; }
# After a disturbance, once the game has handled it: no trace of the cover, and the screen
# equals a repaint from the state (covering the whole window once more and uncovering it asks
# for one).
check_board() {
    e2e_idle || fail "$1: the program does not answer"
    alive
    settle now || fail "$1: the window does not settle"
    local now_sum=$last_sum
    [ "$(count now 'rgb(201,3,201)')" -eq 0 ] || fail "$1: part of the cover is still on the screen"
    xdotool $(cover_at cover-all "$WX" "$WY") $(uncover cover-all)
    e2e_idle || fail "$1: the program does not answer after the cover"
    settle again || fail "$1: the window does not settle after the cover"
    local d=0
    [ "$last_sum" = "$now_sum" ] || d=$(differ now again)
    [ "$d" -lt 50 ] || fail "$1: $d pixels differ from a repaint"
    echo "  $1: the board is whole and as a repaint draws it"
}

# Once the wheel spins (a wild card's value is chosen first), the game sleeps between its
# frames: then the window is disturbed, all within the spin.
disturbed=""
disturb_during_spin() {
    # Looked for over 0.3 s, not once: on a busy machine the thread may be waiting for a
    # processor, not asleep in its pause, at any one look.
    [ -z "$disturbed" ] && e2e_wait 0.3 e2e_in_handler || return 0
    disturb_slowly
    still_in_handler "the spin"
    echo "  disturbed during the spin, $(($(e2e_now_ms) - E2E_PICKED_MS)) ms after the click that started it"
    disturbed=1
}
first_pick() { e2e_pick click "$(slot_x "$1")" "$deck_y" green ""; }
second_pick() { e2e_pick click "$(slot_x "$1")" "$deck_y" red ""; }

# A longer game, so that the countdown cannot run out during the test, however loaded the
# machine: 4300 ticks, more than four minutes. The clicks are handled in order, before the pick.
for _ in $(seq 12); do click 276 35; done
shot start
step "a wheel spin while the window is resized, minimised, restored, covered and uncovered"
E2E_ON_POLL=disturb_during_spin first_pick 39
[ -n "$disturbed" ] || fail "the wheel's spin was not seen"
check_board "after the spin"
second_pick 38
check_board "after the second pick"

step "the rest of the set"
for hand in 1 2 3 4 5 6; do
    first_pick $((39 - 2 * hand))
    second_pick $((38 - 2 * hand))
done
alive
shot before-end
step "the set-end sound while the window is disturbed"
# The set's end empties the row, plays its sound to the end (0.75 s, the handler sleeping) and
# fills the row again. The same disturbances, all at once, by x_disturb.py: started and
# connected before the click, it sends them as soon as it sees the game sleep in the sound
# (xdotool, started then, can take half the sound to begin on a busy machine).
e2e_spawn "$E2E_PYTHON" "$E2E_HERE/x_disturb.py" "$game_pid" "$wid" "$W" "$H" "${cover_wid[cover]}" 100 80 >"$work/disturb.out"
disturber=$E2E_PID
e2e_wait 10 grep -q ready "$work/disturb.out" || fail "x_disturb.py did not start: $(cat "$work/disturb.out")"
click "$(slot_x 10)" "$deck_y"
e2e_wait_exit "$disturber" 10
echo "  $(tail -n1 "$work/disturb.out")"
case $E2E_STATUS in
0) ;;
1) fail "the set-end sound was over before the disturbances were" ;;
*) fail "the set's end did not begin: $(tail -n1 "$work/disturb.out")" ;;
esac
check_board "after the set end"
# The row is full again, as at the start.
convert "$work/start.ppm" -crop "723x135+${deck_left}+$((94 + bar))" +repage "$work/row-start.ppm"
convert "$work/now.ppm" -crop "723x135+${deck_left}+$((94 + bar))" +repage "$work/row-now.ppm"
d=$(differ row-start row-now rows)
[ "$d" -lt 50 ] || fail "the refilled row differs from the full row in $d pixels"
[ -z "${SUMBRIX_E2E_SHOTS:-}" ] || as_png
e2e_keep
echo "disturbance_test: OK"
