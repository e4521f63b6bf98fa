#!/usr/bin/env bash
# What a screen reader says of a hand played with the keyboard: Orca runs in an X server and a
# desktop session of its own, its speech written to a log (one line an utterance, by a logging
# handler its customisation file adds), and the game is started after it, as Qt 6.4 reads the
# reader's setting once, at its start. A hand is played with xdotool's keys; Orca must say the
# card under the cursor, the first card, the wheel turning and where it stopped, the second
# card, the result and the total score, with the values the board shows (read as a reader reads
# them, atspi_board.py).
# Usage: screen_reader_test.sh PATH/TO/sumbrix
. "$(dirname "$0")/e2e_lib.sh"
e2e_init screen_reader_test "${1:-}"
fail() { e2e_fail "$@"; }
[ -x /usr/bin/orca ] || fail "orca is not installed"
"$E2E_PYTHON" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
# Orca keeps one instance a user, machine-wide: another one (the user's own, another test's)
# would be replaced, or this one refused.
if pgrep -x -u "$(id -u)" orca >/dev/null; then e2e_skip "another Orca runs for this user" "Orca reading a hand"; fi

e2e_xvfb 1100x860
e2e_atspi
mkdir -p "$E2E_WORK/orca"
cat >"$E2E_WORK/orca/orca-customizations.py" <<'EOF'
# Every utterance, a line, flushed as it is said: Orca's "speech" logger has each one, whether
# or not a speech server speaks it.
import logging, os
handler = logging.FileHandler(os.environ["SUMBRIX_SPEECH_LOG"])
handler.setFormatter(logging.Formatter("%(asctime)s %(message)s"))
logging.getLogger("speech").addHandler(handler)
EOF
speech=$E2E_WORK/speech.log
e2e_spawn env SUMBRIX_SPEECH_LOG="$speech" /usr/bin/orca -u "$E2E_WORK/orca" >"$E2E_WORK/orca.log" 2>&1
orca=$E2E_PID
# Orca sometimes ignores SIGTERM: KILL after 5 s. Its speech server ends with its session.
end_orca() {
    kill -TERM "$orca" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$orca" 2>/dev/null || true
    local pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
    if [ -s "$pidfile" ] && grep -q speech-dispatcher "/proc/$(cat "$pidfile")/cmdline" 2>/dev/null; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
    fi
}
e2e_on_cleanup end_orca
e2e_wait 30 grep -q "SPEECH OUTPUT" "$speech" || fail "Orca did not start: $(tail -n 5 "$E2E_WORK/orca.log")"

e2e_game --screen 1024x768
e2e_window
xdotool windowfocus --sync "$WID"

key() { xdotool key --clearmodifiers "$@"; }
# said SECONDS PATTERN WHAT: waits until Orca has said something matching PATTERN (grep -E).
said() {
    e2e_wait "$1" grep -qE "SPEECH OUTPUT: '.*$2" "$speech" ||
        fail "Orca did not say $3 ($2); it said: $(sed -n "s/.*SPEECH OUTPUT: //p" "$speech" | tail -n 25)"
}

e2e_step "the window: Orca says the card under the cursor"
said 30 "Card 1 of 40 push button" "the first card of the row"

e2e_step "the first pick with Enter: the card, the wheel turning and where it stops"
e2e_board 20 "value('Count Down') != ''"
key Return
e2e_idle 20 || fail "the game does not answer after the first pick"
e2e_board 20 "value('First card') not in ('', None)"
if [ "$(e2e_board_value 'First card')" = "wild card, choose its value" ]; then
    said 30 "First card: wild card, choose its value" "the wild card"
    key 3
    e2e_board 20 "value('First card') not in ('', None, 'wild card, choose its value')"
    e2e_idle 20 || fail "the game does not answer after the wild card's value"
fi
e2e_board 20 "value('Wheel') in ('PLUS', 'TIMES')"
first=$(e2e_board_value 'First card') operation=$(e2e_board_value 'Wheel') countdown=$(e2e_board_value 'Count Down')
echo "  first card: $first, wheel: $operation"
said 30 "First card: $first" "the first card"
said 30 "Wheel: turning" "the wheel turning"
said 30 "Wheel: $operation" "where the wheel stopped"
said 30 "Card [0-9]+ of 39 push button" "the card under the cursor after the pick"

e2e_step "the second pick, once the countdown has ticked: the card, the result, the total score"
e2e_board 10 "value('Count Down') != '$countdown'"
key Return
e2e_idle 20 || fail "the game does not answer after the second pick"
e2e_board 20 "value('Second card') not in ('', None)"
if [ "$(e2e_board_value 'Second card')" = "wild card, choose its value" ]; then
    said 30 "Second card: wild card, choose its value" "the wild card"
    key 3
fi
e2e_board 20 "value('Result') not in ('', None) and value('Total Score') == value('Result')"
second=$(e2e_board_value 'Second card') result=$(e2e_board_value 'Result') total=$(e2e_board_value 'Total Score')
echo "  second card: $second, result: $result, total score: $total"
said 30 "Second card: $second" "the second card"
said 30 "Result: $result" "the result"
# The first hand's score starts at zero: a result of zero leaves it as it was, and nothing is said.
if [ "$total" != zero ]; then said 30 "Total Score: $total" "the total score"; fi
kill -0 "$GAME_PID" || fail "the program died"
echo "  Orca said:"
sed -n "s/.*SPEECH OUTPUT: /    /p" "$speech"
e2e_keep
echo "screen_reader_test: ok"
