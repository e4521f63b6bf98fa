#!/usr/bin/env bash
# The display going away under the game (logout, the X server ending): in every phase, idle on
# the set-up board, during a wheel spin and with the About box open, the program leaves at
# once with one line and status 1: no signal, no core dump.
# Usage: display_gone_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init display_gone_test "${1:-}"
ulimit -c 0

# The client area's top left on the screen: below the menu bar of a window at 0,0 (no window
# manager), the first white row at its left edge.
client_top() {
    local y
    y=$(e2e_client_top "$1")
    [ "${y:-0}" -gt 0 ] || e2e_fail "no client area below the menu bar"
    echo "$y"
}

# Pixels that differ between two screenshots in a rectangle of the client area.
differ() { # name1 name2 left top width height
    compare -metric AE -extract "$5x$6+$3+$4" "$E2E_WORK/$1.png" "$E2E_WORK/$2.png" null: 2>&1 || true
}

# spinning PHASE TOP: true once the wheel differs from its picture at the start.
spinning() { e2e_shot "$1-during" && [ "$(differ "$1-start" "$1-during" 455 $((357 + $2)) 110 131)" -gt 100 ]; }

# phase NAME: starts the game in an X server of its own, brings it into the phase, ends the
# X server and times the program's leaving.
phase() {
    e2e_step "the X server ends: $1"
    e2e_xvfb 1100x860
    e2e_game --screen 1024x768
    e2e_window
    e2e_shot "$1-start"
    local top
    top=$(client_top "$1-start")
    case $1 in
    spin)
        # The wheel's speed control plays a demonstration spin of at least 2 s from the click
        # (3 s by the whole-second clock, then a few frames to a face): the server is ended
        # within 1.8 s of the click, so during it.
        local clicked
        clicked=$(e2e_now_ms)
        xdotool mousemove 585 $((422 + top)) click 1
        e2e_wait 5 spinning "$1" "$top" || e2e_fail "the wheel is not spinning"
        [ $(($(e2e_now_ms) - clicked)) -lt 1800 ] || e2e_fail "the spin was seen only $(($(e2e_now_ms) - clicked)) ms after the click"
        ;;
    about)
        xdotool windowfocus --sync "$WID"
        xdotool key --clearmodifiers alt+h a
        e2e_wait 5 xdotool search --onlyvisible --name '^About Sumbrix$' || e2e_fail "the About box did not open"
        ;;
    esac
    local started=$EPOCHREALTIME
    kill "$E2E_XVFB_PID"
    e2e_wait_exit "$GAME_PID" 5
    local took=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
    [ "$E2E_STATUS" -ne 0 ] || e2e_fail "$1: the program left with status 0"
    [ "$E2E_STATUS" -lt 128 ] || e2e_fail "$1: the program was killed by signal $((E2E_STATUS - 128))"
    [ "$(wc -l <"$E2E_WORK/game.log")" -eq 1 ] || e2e_fail "$1: the program said more than one line"
    grep -q "display" "$E2E_WORK/game.log" || e2e_fail "$1: the program said '$(cat "$E2E_WORK/game.log")'"
    # At once: well within the three seconds a spin blocks the program.
    [ "$took" -lt 1500 ] || e2e_fail "$1: the program took $took ms to leave"
    echo "  status $E2E_STATUS after $took ms: $(cat "$E2E_WORK/game.log")"
}

phase idle
phase spin
phase about
echo "display_gone_test: OK"
