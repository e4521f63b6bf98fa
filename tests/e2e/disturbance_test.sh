#!/usr/bin/env bash
# The real program while its window is disturbed during a handler that blocks: resized,
# minimised and restored (unmapped and mapped again: there is no window manager), covered and
# uncovered, during a wheel spin and during the set-end sound. It must not crash or hang, must
# keep the game in progress, and must show the board again as the game's state draws it.
# Usage: disturbance_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init disturbance_test "${1:-}"
work=$E2E_WORK
cover_pid=""
e2e_on_cleanup 'uncover'
fail() { e2e_fail "$@"; }
step() { e2e_step "$@"; }

e2e_xvfb 1280x1024
e2e_game --screen 1024x768
E2E_SETTLE=2 e2e_window
wid=$WID game_pid=$GAME_PID
eval "$(xdotool getwindowgeometry --shell "$wid")"
W=$WIDTH H=$HEIGHT WX=$X WY=$Y
bar=$((H - 700)) # the menu bar above the 1020x700 client
# The board of a 1020-px client: the row's left at 149, its top at 94; the value strip's first
# box at 168, 238 (client pixels).
deck_left=149 deck_y=154 box_x=178 box_y=243

alive() { kill -0 "$game_pid" 2>/dev/null || fail "the program ended: $(cat "$work/game.log")"; }
click() { xdotool mousemove --window "$wid" "$1" $(($2 + bar)) click 1; }
click_slot() { click $((deck_left + 16 * $1 + 6)) "$deck_y"; }
shot() { import -window root -crop "${W}x${H}+${WX}+${WY}" +repage "$work/$1.png"; }
# Pixels of exactly one colour in a screenshot.
count() { convert "$work/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:int(w*h*mean)]" info:; }
purple() { count "$1" "rgb(142,0,142)"; }
green() { count "$1" "rgb(0,128,0)"; }
# Pixels that differ clearly between two screenshots, leaving out the countdown's digits, which
# tick. Text drawn again over itself darkens its anti-aliased edges a little; that is not counted.
differ() {
    local mask=(-fill black -draw "rectangle 140,0 300,$((bar + 70))")
    convert "$work/$1.png" "${mask[@]}" "$work/m1.png"
    convert "$work/$2.png" "${mask[@]}" "$work/m2.png"
    compare -metric AE -fuzz 35% "$work/m1.png" "$work/m2.png" null: 2>&1 || true
}

convert -size 500x360 xc:"rgb(201,3,201)" "$work/cover.png"
convert -size "${W}x${H}" xc:"rgb(201,3,201)" "$work/cover-all.png"
cover() { display -geometry "+$1+$2" "$work/${3:-cover}.png" & cover_pid=$!; }
uncover() { kill "$cover_pid" 2>/dev/null || true; wait "$cover_pid" 2>/dev/null || true; cover_pid=""; }

# Everything the window can go through, spread over about 1.4 s (a spin lasts 2 to 3 s).
disturb_slowly() {
    sleep 0.1; xdotool windowsize "$wid" 700 500
    sleep 0.2; xdotool windowunmap "$wid"
    sleep 0.3; xdotool windowmap "$wid"
    sleep 0.2; cover 150 120
    sleep 0.4; uncover
    xdotool windowsize "$wid" "$W" "$H"
}
# The same within the set-end sound's 0.75 s.
disturb_quickly() {
    xdotool windowunmap "$wid"; sleep 0.1; xdotool windowmap "$wid"
    cover 100 80; sleep 0.15; uncover
    xdotool windowsize "$wid" 800 600; sleep 0.05; xdotool windowsize "$wid" "$W" "$H"
}
# After a disturbance: no trace of the cover, and the screen equals a repaint from the state
# (covering the whole window once more and uncovering it asks for one).
check_board() {
    sleep 0.8
    alive
    shot now
    [ "$(count now 'rgb(201,3,201)')" -eq 0 ] || fail "$1: part of the cover is still on the screen"
    cover "$WX" "$WY" cover-all; sleep 0.4; uncover; sleep 0.8
    shot again
    local d
    d=$(differ now again)
    [ "$d" -lt 50 ] || fail "$1: $d pixels differ from a repaint"
    echo "  $1: the board is whole and as a repaint draws it"
}
# Waits out a spin; a wild card waits for its value instead, which then spins the wheel.
first_pick() {
    click_slot "$1"
    [ "${2:-}" = disturb ] && disturb_slowly
    sleep 3.4
    shot now
    if [ "$(purple now)" -gt 0 ]; then
        click "$box_x" "$box_y"
        [ "${2:-}" = disturb ] && disturb_slowly
        sleep 3.4
        shot now
    fi
    [ "$(green now)" -gt 0 ] && [ "$(purple now)" -eq 0 ] || fail "no second-card prompt after the spin"
}
second_pick() {
    click_slot "$1"
    sleep 0.4
    shot now
    [ "$(purple now)" -gt 0 ] && { click "$box_x" "$box_y"; sleep 0.4; }
    return 0
}

# A longer game, so that the countdown cannot run out during the test, however loaded the
# machine: 4300 ticks, more than four minutes.
for _ in $(seq 12); do click 276 35; sleep 0.1; done
sleep 0.5
shot start
step "a wheel spin while the window is resized, minimised, restored, covered and uncovered"
first_pick 39 disturb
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
click_slot 10
disturb_quickly
check_board "after the set end"
# The row is full again, as at the start.
convert "$work/start.png" -crop "723x135+${deck_left}+$((94 + bar))" +repage "$work/row-start.png"
convert "$work/now.png" -crop "723x135+${deck_left}+$((94 + bar))" +repage "$work/row-now.png"
d=$(differ row-start row-now)
[ "$d" -lt 50 ] || fail "the refilled row differs from the full row in $d pixels"
e2e_keep
echo "disturbance_test: OK"
