#!/usr/bin/env bash
# The real program built with a sanitizer (ThreadSanitizer here), in an X server and with a
# PulseAudio of its own, through everything that runs threads beside the main one: the start
# (sound device opened early, fontconfig read early, the display watch), a wheel spin with its
# clicks, the About box, printing to a PDF file through the print dialog, and each way of
# ending: File > Exit, the window manager's close, SIGTERM, the X server going away. The
# sanitizer must say nothing at all.
# Usage: program_test.sh PATH-TO-SANITIZED-SUMBRIX SUPPRESSIONS-FILE
. "$(dirname "$0")/../e2e/e2e_lib.sh"
e2e_init sanitized_program_test "${1:-}"
suppressions=$(readlink -f "${2:?usage: $0 PATH-TO-SUMBRIX SUPPRESSIONS-FILE}")
ulimit -c 0
# Reports go to the game's log; a report does not stop the program, so every one is seen.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$suppressions"

# A home of its own and no print server: the print dialog offers a PDF file in Documents.
export HOME="$E2E_WORK/home" CUPS_SERVER="$E2E_WORK/no-cups.sock"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
mkdir -p "$HOME"
e2e_pulse

reports() { grep -c "WARNING: ThreadSanitizer\|ERROR: ThreadSanitizer\|SUMMARY: ThreadSanitizer" "$E2E_WORK/game.log" || true; }
no_reports() { # what the run was
    if [ "$(reports)" -ne 0 ]; then
        echo "-- the sanitizer's reports ($1):" >&2
        cat "$E2E_WORK/game.log" >&2
        cp "$E2E_WORK/game.log" "$(dirname "$PROG")/sanitizer-report.log" 2>/dev/null || true
        e2e_fail "$1: the sanitizer reported"
    fi
    echo "  $1: no reports"
}

e2e_no_others() { [ -z "$(e2e_others)" ]; }
# Return to a box until it has gone: a box takes keys only once it has the focus and has laid
# itself out, which the sanitized program takes a while to do (up to 10 tries, 2 s apart).
answer() { # window
    for _ in $(seq 10); do
        xdotool windowfocus --sync "$1" 2>/dev/null || true
        xdotool key --clearmodifiers Return
        e2e_until 2 e2e_no_others && return 0
    done
    return 1
}
keys() { xdotool windowfocus --sync "$WID" 2>/dev/null || true; xdotool key --clearmodifiers "$@"; }

# start [WM]: the program in a new X server (under a window manager when named), its window shown.
start() {
    e2e_xvfb 1100x860
    [ -z "${1:-}" ] || e2e_wm "$1"
    e2e_game --screen 1024x768
    E2E_SETTLE=0.5 e2e_window 60
}

e2e_step "start, a spin, the About box, printing, File > Exit"
start
e2e_shot_client_top start "$WID"
top=$E2E_CLIENT_TOP
[ -n "$top" ] || e2e_fail "no client area below the menu bar"
geometry=$(xdotool getwindowgeometry --shell "$WID")
eval "$geometry"
# The wheel's speed control plays a demonstration spin (about three seconds) with its clicks.
xdotool mousemove $((X + 585)) $((Y + top + 422)) click 1
e2e_until 5 sh -c "import -window $WID $E2E_WORK/during.png && [ \$(compare -metric AE -extract 110x131+455+$((top + 357)) $E2E_WORK/start.png $E2E_WORK/during.png null: 2>&1) -gt 100 ]" ||
    e2e_fail "the wheel did not turn"
# The spin blocks the program; the About box opens once it is over.
keys alt+h a
about=$(e2e_wait_other 200) || e2e_fail "Help > About opened no window"
answer "$about" || e2e_fail "the About box did not close"
keys ctrl+p
dialog=$(e2e_wait_other 100) || e2e_fail "Ctrl+P opened no print dialog"
answer "$dialog" || e2e_fail "the print dialog did not close"
pdf="$HOME/Documents/Sumbrix instructions.pdf"
e2e_until 20 test -s "$pdf" || e2e_fail "nothing was printed to '$pdf'"
pdftotext "$pdf" - | grep -q "Sumbrix is a game of sums and products" || e2e_fail "the PDF holds no instructions"
keys alt+f x
e2e_wait_exit "$GAME_PID" 30
no_reports "File > Exit"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "File > Exit: status $E2E_STATUS"

e2e_step "the window manager closes the window"
start openbox
keys alt+F4   # openbox's Close: WM_DELETE_WINDOW
e2e_wait_exit "$GAME_PID" 30
no_reports "the window manager's close"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "closed by the window manager: status $E2E_STATUS"

e2e_step "SIGTERM"
start
kill -TERM "$GAME_PID"
e2e_wait_exit "$GAME_PID" 30
no_reports "SIGTERM"
[ "$E2E_STATUS" -eq 143 ] || e2e_fail "SIGTERM: status $E2E_STATUS"

e2e_step "the X server goes away"
start
kill "$E2E_XVFB_PID"
e2e_wait_exit "$GAME_PID" 30
no_reports "the display gone"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "the display gone: status $E2E_STATUS"
grep -q "the display went away" "$E2E_WORK/game.log" || e2e_fail "the display gone: the program said '$(cat "$E2E_WORK/game.log")'"
echo "sanitized_program_test: OK"
