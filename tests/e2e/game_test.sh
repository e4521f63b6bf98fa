#!/usr/bin/env bash
# A short real game in an X server of its own, played with xdotool as a player would: raise the
# countdown, change the wheel speed, play a hand with a real wheel spin, wait for the run-out,
# see the game-over picture and start a new game. Screenshots are checked at the places the
# board's layout defines (the emulated 1024x768 screen: a 1020-px client, cx = 510).
# Usage: game_test.sh PATH/TO/sumbrix
. "$(dirname "$0")/e2e_lib.sh"
e2e_init game_test "${1:-}"
work=$E2E_WORK
fail() { e2e_fail "$@"; }
keep() { e2e_keep; }

e2e_xvfb 1100x860
e2e_game --screen 1024x768
e2e_window
game_pid=$GAME_PID

shot() { e2e_shot "$1"; }
# The colour of screen pixel (x, y) as "r,g,b".
colour() { e2e_colour "$@"; }
# How many pixels of a client rectangle differ between two screenshots.
differ() { # name1 name2 left top right bottom
    convert "$work/$1.png" -crop "$(($5 - $3))x$(($6 - $4))+$(($3 + ox))+$(($4 + oy))" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$(($5 - $3))x$(($6 - $4))+$(($3 + ox))+$(($4 + oy))" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# Pixels of a client rectangle that are not white.
inked() { # name left top right bottom
    convert "$work/$1.png" -crop "$(($4 - $2))x$(($5 - $3))+$(($2 + ox))+$(($3 + oy))" +repage -fill black +opaque white \
        -format "%[fx:int(w*h*(1-mean))]" info:
}
click() { xdotool mousemove $(($1 + ox)) $(($2 + oy)) click 1; sleep "${3:-0.3}"; }
# Pixels of the wild value strip's green lines in the band under the deck row.
strip_shown() { # name
    convert "$work/$1.png" -crop "684x32+$((168 + ox))+$((238 + oy))" +repage -fill white +opaque 'rgb(0,128,0)' \
        -format "%[fx:int(w*h*(1-mean))]" info:
}
# A wild card asks for its value: give it the value of box 3 (3).
answer_wild() { # name
    if [ "$(strip_shown "$1")" -gt 100 ]; then
        echo "a wild card: choosing its value"
        click $((168 + 2 * 38 + 10)) 245 "${2:-0.5}"
        return 0
    fi
    return 1
}

shot start
# The client area starts below the menu bar: the first white row at the window's left.
ox=0; oy=0
for y in $(seq 0 60); do
    [ "$(colour start 5 "$y")" = "255,255,255" ] && { oy=$y; break; }
done
[ "$oy" -gt 0 ] || fail "no menu bar above the client area"
echo "client origin: $ox,$oy"
[ "$(inked start 114 6 222 64)" -gt 1000 ] || fail "no Count Down panel"
[ "$(inked start 764 6 872 64)" -gt 1000 ] || fail "no Total Score panel"
[ "$(inked start 149 94 872 228)" -gt 20000 ] || fail "no deck row"
[ "$(colour start $((455 + ox)) $((357 + 20 + oy)))" != "255,255,255" ] || fail "no wheel"

# Raise the countdown twice: 400 -> 450 -> 550.
click 276 35; click 276 35
shot raised
[ "$(differ start raised 166 22 240 47)" -gt 50 ] || fail "the countdown digits did not change"

# The wheel faster: bars redrawn and a demonstration spin of about three seconds.
click 585 422 4
shot faster
[ "$(inked faster 451 357 455 488)" -gt "$(inked start 451 357 455 488)" ] || fail "the speed bars did not grow"

# The first pick: the same click clears the controls and starts the countdown; the wheel spins
# (after the value of a wild card is chosen).
click 200 150 0.5
shot spinning
if answer_wild spinning; then sleep 0.5; shot spinning; fi
sleep 1.2
shot midspin
sleep 2.3
shot picked
[ "$(inked picked 149 356 247 490)" -gt 2000 ] || fail "no first card shown"
[ "$(inked picked 250 357 467 488)" -gt 300 ] || fail "no operation word"
[ "$(inked picked 114 20 145 51)" -eq 0 ] || fail "the countdown minus button was not cleared"
# Three looks at the wheel: a spin that comes to rest on the picture it showed at one of them
# still differs at another (one pair alone may match by chance, 1 in 14).
[ "$(differ picked spinning 455 357 565 488)" -gt 100 ] || [ "$(differ midspin spinning 455 357 565 488)" -gt 100 ] ||
    [ "$(differ picked midspin 455 357 565 488)" -gt 100 ] || fail "the wheel did not turn"

# The second pick: result and score.
click 600 150 0.8
shot scored
if answer_wild scored 0.8; then shot scored; fi
[ "$(inked scored 470 356 568 490)" -gt 2000 ] || fail "no second card shown"
[ "$(inked scored 628 357 728 488)" -gt 100 ] || fail "no result"

# Wait for the run-out (550 ticks of 60 ms), then the next click shows the game-over picture.
sleep 36
click 300 150 0.8
shot over
[ "$(inked over 149 94 872 228)" -eq 0 ] || fail "the deck row is still shown after game over"
[ "$(inked over 360 250 660 450)" -gt 5000 ] || fail "no game-over picture"
[ "$(inked over 764 6 872 64)" -gt 1000 ] || fail "no score panel on the game-over screen"

# Any click starts a new game: the set-up board again, with the countdown kept at 550.
click 50 600 0.8
shot again
[ "$(inked again 149 94 872 228)" -gt 20000 ] || fail "no deck row in the new game"
[ "$(differ raised again 166 22 240 47)" -lt 50 ] || fail "the countdown start was not kept"
kill -0 "$game_pid" || fail "the program died"
keep
echo "game_test: ok"
