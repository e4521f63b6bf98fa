#!/usr/bin/env bash
# The display going away under the game (logout, the X server ending): in every phase, idle on
# the set-up board, during a wheel spin and with the About box open, the program leaves at
# once with one line and status 1: no signal, no core dump.
# Usage: display_gone_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init display_gone_test "${1:-}"
ulimit -c 0

# phase NAME: starts the game in an X server of its own, brings it into the phase, ends the
# X server and times the program's leaving.
phase() {
    e2e_step "the X server ends: $1"
    e2e_xvfb 1100x860
    e2e_game --screen 1024x768
    e2e_window
    # The client area's top: below the menu bar of a window at 0,0 (no window manager).
    e2e_shot_client_top "$1-start"
    local top=$E2E_CLIENT_TOP
    [ -n "$top" ] || e2e_fail "no client area below the menu bar"
    case $1 in
    spin)
        # The wheel's speed control plays a demonstration spin of at least 2 s (3 s by the
        # whole-second clock, then a few frames to a face). The server is ended as soon as the
        # program is seen in one of the spin's pauses (its thread asleep in the handler, looked
        # for every 50 ms from the click), so during it, however busy the machine.
        xdotool mousemove 585 $((422 + top)) click 1
        e2e_wait 10 e2e_in_handler || e2e_fail "the wheel's spin did not begin"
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
