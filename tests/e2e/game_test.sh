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
click() { xdotool mousemove $(($1 + ox)) $(($2 + oy)) click 1; }
# changed REF NAME LEFT TOP RIGHT BOTTOM: takes screenshot NAME; true once more than 50 pixels of
# the client rectangle differ from screenshot REF.
changed() { shot "$2" && [ "$(differ "$1" "$2" "$3" "$4" "$5" "$6")" -gt 50 ]; }

# The client area starts below the menu bar: the first white row at the window's left.
e2e_shot_client_top start
ox=0 oy=$E2E_CLIENT_TOP
[ "${oy:-0}" -gt 0 ] || fail "no menu bar above the client area"
echo "client origin: $ox,$oy"
e2e_board_at "$ox" "$oy"
[ "$(inked start 114 6 222 64)" -gt 1000 ] || fail "no Count Down panel"
[ "$(inked start 764 6 872 64)" -gt 1000 ] || fail "no Total Score panel"
[ "$(inked start 149 94 872 228)" -gt 20000 ] || fail "no deck row"
[ "$(colour start $((455 + ox)) $((357 + 20 + oy)))" != "255,255,255" ] || fail "no wheel"

# Raise the countdown once, 400 -> 450: the game then runs out 450 ticks of at least 60 ms after
# the first pick, 27 s at the earliest.
click 276 35
e2e_wait 10 changed start raised 166 22 240 47 || fail "the countdown digits did not change"

# The wheel faster: bars redrawn, then a demonstration spin of about three seconds.
click 585 422
bars_grown() { shot faster && [ "$(inked faster 451 357 455 488)" -gt "$(inked start 451 357 455 488)" ]; }
e2e_wait 10 bars_grown || fail "the speed bars did not grow"

# The first pick, made during the demonstration and handled after it: the same click clears the
# controls and starts the countdown; the wheel spins (after the value of a wild card is chosen).
# The wheel's pictures are gathered from the moment the pick shows (a card gone from the row)
# until the wheel has stopped.
declare -A wheels=()
row_before=$(e2e_grab 149 94 872 228) pick_seen_ms=""
white_wheel=$(convert -size 110x131 xc:white -depth 8 rgb:- | md5sum | cut -c1-32)
gather_wheel() {
    local wheel
    [ "$(e2e_grab 149 94 872 228)" != "$row_before" ] || return 0
    [ -n "$pick_seen_ms" ] || pick_seen_ms=$(e2e_now_ms)
    wheel=$(e2e_grab 455 357 565 488)
    [ "$wheel" = "$white_wheel" ] || wheels[$wheel]=1
}
E2E_ON_POLL=gather_wheel e2e_pick click 200 150 green picked
[ -n "$pick_seen_ms" ] || pick_seen_ms=$(e2e_now_ms)
wheels[$(e2e_region picked 455 357 565 488)]=1
[ "$(inked picked 149 356 247 490)" -gt 2000 ] || fail "no first card shown"
[ "$(inked picked 250 357 467 488)" -gt 300 ] || fail "no operation word"
[ "$(inked picked 114 20 145 51)" -eq 0 ] || fail "the countdown minus button was not cleared"
echo "  the wheel showed ${#wheels[@]} different pictures while it turned and came to rest"
[ "${#wheels[@]}" -ge 2 ] || fail "the wheel did not turn"

# The second pick: result and score.
e2e_pick click 600 150 red scored
[ "$(inked scored 470 356 568 490)" -gt 2000 ] || fail "no second card shown"
[ "$(inked scored 628 357 728 488)" -gt 100 ] || fail "no result"

# The run-out, then the next click shows the game-over picture. Until then a click off the row
# only buzzes: one is made, and looked at once the game has handled it, every few tenths of a
# second from 26 s after the pick was seen (the countdown started a moment before, and runs out
# 27 s after at the earliest) to 60 s after it (the ticks run late on a busy machine, and not
# at all during the spin).
game_over() { sleep 0.2 && click 50 600 && e2e_idle && shot over && [ "$(inked over 149 94 872 228)" -eq 0 ]; }
e2e_sleep_until $((pick_seen_ms + 26000))
e2e_wait $(((pick_seen_ms + 60000 - $(e2e_now_ms)) / 1000)) game_over || fail "the deck row is still shown 60 s after the first pick"
echo "  game over $(((($(e2e_now_ms) - pick_seen_ms) + 500) / 1000)) s after the first pick"
[ "$(inked over 360 250 660 450)" -gt 5000 ] || fail "no game-over picture"
[ "$(inked over 764 6 872 64)" -gt 1000 ] || fail "no score panel on the game-over screen"

# Any click starts a new game: the set-up board again, with the countdown kept at 450.
click 50 600
row_shown() { shot again && [ "$(inked again 149 94 872 228)" -gt 20000 ]; }
e2e_wait 10 row_shown || fail "no deck row in the new game"
[ "$(differ raised again 166 22 240 47)" -lt 50 ] || fail "the countdown start was not kept"
kill -0 "$game_pid" || fail "the program died"
keep
echo "game_test: ok"
