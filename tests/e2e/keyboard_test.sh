#!/usr/bin/env bash
# The game with the keyboard alone, and what a screen reader finds of it: in an X server and a
# desktop session of its own (a session bus with the accessibility bus on it, a screen reader's
# setting on), the set-up screen's Count Down plus and a whole hand are played with xdotool's
# keys only, and after each step the board is read as a screen reader reads it (its parts, their
# values, the one the keyboard is on: atspi_board.py) and compared with the screen. The game
# deals from the time, so what was dealt is read from the board. The events a reader is sent
# (focus, children, the words as notifications) are recorded and checked at the end.
# Usage: keyboard_test.sh PATH/TO/sumbrix
. "$(dirname "$0")/e2e_lib.sh"
e2e_init keyboard_test "${1:-}"
fail() { e2e_fail "$@"; }
"$E2E_PYTHON" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

e2e_xvfb 1100x860
e2e_atspi
e2e_screen_reader_on
e2e_spawn "$E2E_PYTHON" "$E2E_HERE/atspi_board.py" listen "$E2E_WORK/events.txt"
e2e_until 20 grep -q listening "$E2E_WORK/events.txt" || fail "the event listener did not start"
e2e_game --screen 1024x768
e2e_window
xdotool windowfocus --sync "$WID"

# The About box is up: a window of the game's named for it.
e2e_about_shown() { e2e_others | while read -r w; do xdotool getwindowname "$w"; done | grep -q '^About'; }
# The screen rectangle (x y w h) of the part the keyboard is on, in the last board read.
focused_extents() { sed -n 's/.* focused,.*\[\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)\]$/\1 \2 \3 \4/p' "$E2E_WORK/board.txt"; }
key() { xdotool key --clearmodifiers "$@"; }
# Pixels of the cursor's yellow in a rectangle of a screenshot: cursor_pixels NAME X Y W H.
cursor_pixels() {
    convert "$E2E_WORK/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque '#FFE000' -fill white -opaque '#FFE000' \
        -format '%[fx:int(w*h*mean)]' info:
}

e2e_step "the board on the accessibility bus, the first card under the cursor, none drawn"
e2e_board 20 "value('Count Down') == '400' and focused() == 'Card 1 of 40' and 'Wheel speed plus' in names"
e2e_shot untouched
[ "$(cursor_pixels untouched 0 0 1100 860)" -eq 0 ] || fail "a cursor is drawn before any key was used"

e2e_step "a key shows the cursor, over the card it is on and nowhere else"
key Right Left
e2e_board 10 "focused() == 'Card 1 of 40'"
e2e_idle || fail "the game does not answer after the keys"
e2e_shot cursor
read -r x y w h <<<"$(focused_extents)"
[ -n "$h" ] || fail "the focused card has no place on the screen: $(cat "$E2E_WORK/board.txt")"
[ "$(cursor_pixels cursor "$x" "$y" "$w" "$h")" -gt 40 ] || fail "no cursor drawn on the focused card at $x,$y ${w}x$h"
# Outside the card the screen is as before the keys.
convert "$E2E_WORK/untouched.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$E2E_WORK/a.png"
convert "$E2E_WORK/cursor.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" "$E2E_WORK/b.png"
[ "$(compare -metric AE "$E2E_WORK/a.png" "$E2E_WORK/b.png" null: 2>&1 || true)" = 0 ] ||
    fail "the keys changed the screen outside the focused card"

e2e_step "set-up: Up to the Count Down's buttons, Right, Enter twice at once (one press and a double press), then +"
key Up Right
e2e_board 10 "focused() == 'Count Down plus'"
key Return Return
e2e_board 10 "value('Count Down') == '450'"
e2e_idle || fail "the game does not answer"
sleep 0.6 # beyond the double-click time: the next press is a press of its own
e2e_board 5 "value('Count Down') == '450'"
key plus
e2e_board 10 "value('Count Down') == '550'" # the plus adds 50 more at each press

e2e_step "the first pick: Down to the row, Home, Enter; Enter again during the spin is refused, as a click is"
# spin_press: once the key just pressed has started the wheel, Enter again while it turns (after
# the double-click time); true when that press was made during the spin.
spin_press() {
    e2e_wait 5 e2e_in_handler || return 1
    sleep 0.6 # beyond the double-click time: a press of its own
    key Return
    # Still turning: the game's loop does not answer for a while after the press.
    ! "$E2E_PYTHON" "$E2E_HERE/x_ping.py" "$WID" 0.3 ||
        fail "the spin ended before the press meant for it (a machine too slow for this test)"
}
key Down Home
e2e_board 10 "focused() == 'Card 1 of 40'"
key Return
pressed=0
spin_press && pressed=1
e2e_idle 20 || fail "the game does not answer after the first pick"
e2e_board 20 "value('First card') not in ('', None)"
if [ "$(e2e_board_value 'First card')" = "wild card, choose its value" ]; then
    echo "  a wild card: 3 chooses its value"
    key 3
    e2e_board 20 "value('First card') not in ('', None, 'wild card, choose its value')"
    spin_press && pressed=1
    e2e_idle 20 || fail "the game does not answer after the wild card's value"
fi
[ "$pressed" = 1 ] || fail "the wheel did not turn"
e2e_board 20 "value('Wheel') in ('PLUS', 'TIMES') and value('Second card') == '' and value('Result') == '' and focused().startswith('Card ') and focused().endswith(' of 39')"
first=$(e2e_board_value 'First card') operation=$(e2e_board_value 'Wheel') countdown=$(e2e_board_value 'Count Down')
echo "  first card: $first, wheel: $operation"

e2e_step "the second pick, once the countdown has ticked: Right, Enter"
e2e_board 10 "value('Count Down') != '$countdown'"
key Right
e2e_board 10 "focused().endswith(' of 39')"
key Return
e2e_idle 20 || fail "the game does not answer after the second pick"
e2e_board 20 "value('Second card') not in ('', None)"
if [ "$(e2e_board_value 'Second card')" = "wild card, choose its value" ]; then
    echo "  a wild card: 3 chooses its value"
    key 3
fi
e2e_board 20 "value('Result') not in ('', None) and value('Total Score') == value('Result')"
echo "  second card: $(e2e_board_value 'Second card'), result: $(e2e_board_value 'Result'), total score: $(e2e_board_value 'Total Score')"
[ "$(e2e_board_value 'First card')" = "$first" ] || fail "the first card changed with the second pick"
e2e_shot scored
read -r x y w h <<<"$(focused_extents)"
[ -n "$h" ] && [ "$(cursor_pixels scored "$x" "$y" "$w" "$h")" -gt 40 ] ||
    fail "the cursor is not drawn on the focused card after the hand"

e2e_step "what a reader was sent: the focus on the cards, the row changing, the words of the hand"
events=$E2E_WORK/events.txt
total=$(e2e_board_value 'Total Score')
# The listener reads each event's source back from the game: it may be behind.
e2e_wait 20 grep -q "notification|.*Result: " "$events" || true
# The listener may be behind on a busy machine: each event is waited for.
expect() { e2e_wait 20 grep -qE "$1" "$events" || fail "no event $2 ($1); the events: $(cut -c1-120 "$events" | sort | uniq -c | sort -rn | head -n 30)"; }
expect '^focus:\|push button\|Card 1 of 40\|' "of focus on the first card"
expect '^focus:\|push button\|Count Down plus\|' "of focus on the Count Down's plus"
expect '^object:children-changed' "of the row's cards changing"
expect "^object:state-changed:showing\|notification\|.*First card: $first" "saying the first card"
expect '^object:state-changed:showing\|notification\|.*Wheel: turning' "saying the wheel turns"
expect "^object:state-changed:showing\|notification\|.*Wheel: $operation" "saying the wheel's operation"
expect '^object:state-changed:showing\|notification\|.*Second card: ' "saying the second card"
expect '^object:state-changed:showing\|notification\|.*Result: ' "saying the result"
# The first hand's score starts at zero: a result of zero leaves it as it was, and nothing is said.
if [ "$total" != zero ]; then
    e2e_wait 20 grep -q "notification|.*Total Score: $total" "$events" || true
    expect "^object:state-changed:showing\|notification\|.*Total Score: $total" "saying the total score"
fi
e2e_step "the frame's keys: F10 opens the menu bar, Escape twice leaves it; Alt+H A the About box, Enter closes it; then the board has the keys again"
e2e_board 5 "focused().endswith(' of 38')"
before=$(sed -n "s/^  [a-z ]* *'\([^']*\)'.* focused,.*/\1/p" "$E2E_WORK/board.txt")
key F10
e2e_wait_other 50 >/dev/null || fail "F10 opened no menu"
# As on Windows with a menu open: Escape closes it and leaves the menu bar selected, a second
# Escape leaves the menu bar.
key Escape
e2e_wait_gone || fail "Escape did not close the menu"
key Escape
# Each key taken before the next (the accessibility bridge may hold a key back a moment).
e2e_idle || fail "the game does not answer after Escape"
key alt+h
e2e_wait_other 100 >/dev/null || fail "Alt+H opened no Help menu"
key a
e2e_wait 10 e2e_about_shown || fail "Alt+H A opened no About box"
key Return
e2e_wait_gone || fail "Enter did not close the About box"
# With no window manager, nothing gives the frame the X focus back when the box goes.
xdotool windowfocus --sync "$WID"
key Right
e2e_board 10 "focused() not in ('', '$before')"
kill -0 "$GAME_PID" || fail "the program died"
e2e_keep
echo "keyboard_test: ok"
