#!/usr/bin/env bash
# The game beside a desktop's sound server and without a session bus.
#  - No session bus (and a home it cannot write): the window maps at once; no dbus-launch runs.
#  - A PulseAudio of its own with a null sink, its monitor recorded: the start-up sound, the
#    refusal buzz and the wheel's clicks come out whole and on time, and once the last sound has
#    played out the game's stream is gone within a few seconds, so the sink can suspend.
# Prints the delay from each click to its sound as heard on the monitor.
# Usage: sound_server_test.sh PATH/TO/sumbrix
. "$(dirname "$0")/e2e_lib.sh"
e2e_init sound_server_test "${1:-}"
trace="$E2E_PYTHON $(dirname "$(readlink -f "$0")")/sound_trace.py"
now() { date +%s.%N; }
# Seconds between two wall-clock times, to the millisecond.
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }

e2e_xvfb 1100x860

e2e_step "no session bus: the window maps at once"
# A home that is a file: dbus-launch can save nothing there, which is what made it slow.
: >"$E2E_WORK/home-is-a-file"
mkdir -p "$E2E_WORK/runtime"
saved_env=$(declare -p HOME XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS 2>/dev/null || true)
unset DBUS_SESSION_BUS_ADDRESS
export HOME="$E2E_WORK/home-is-a-file" XDG_RUNTIME_DIR="$E2E_WORK/runtime"
started=$(now)
e2e_game --screen 1024x768
E2E_SETTLE=0 e2e_window 20
mapped_ms=$(ms_between "$started" "$(now)")
echo "  mapped ${mapped_ms} ms after the start"
unset HOME XDG_RUNTIME_DIR
eval "$saved_env"
# A dbus-launch started since the game, on its display. (One started before may be left from an
# X server of another test that had the same display number and has just ended.)
started_ticks() { awk '{ print $22 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
game_ticks=$(started_ticks "$GAME_PID")
for comm in /proc/[0-9]*/comm; do
    [ "$(cat "$comm" 2>/dev/null)" = dbus-launch ] || continue
    pid=${comm//[^0-9]/}
    [ "$(started_ticks "$pid")" -ge "$game_ticks" ] || continue
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" &&
        e2e_fail "dbus-launch ran on the game's display (pid $pid)"
done
# The bug was two 3-s waits; a second and a half of slack for a busy machine.
[ "$mapped_ms" -lt 2500 ] || e2e_fail "the window mapped ${mapped_ms} ms after the start"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10

e2e_step "a sound server: the game's stream only while it plays"
e2e_pulse
e2e_spawn $trace record e2e.monitor "$E2E_WORK/rec"
recorder=$E2E_PID
e2e_wait 10 test -s "$E2E_WORK/rec.times" || e2e_fail "nothing recorded from e2e.monitor"
started=$(now)
e2e_game --screen 1024x768
e2e_window 30
# The client area starts below the menu bar: the first white row at the window's left.
e2e_shot_client_top start
oy=$E2E_CLIENT_TOP
[ "${oy:-0}" -gt 0 ] || e2e_fail "no menu bar above the client area"
e2e_board_at 0 "$oy"
click() { xdotool mousemove "$1" $(($2 + oy)) click 1; }

# The game's sink inputs (the recorder is a source output).
game_streams() { pactl list short sink-inputs | wc -l; }
# Seconds until the game has no stream left, polled every 0.1 s for up to 8 s.
stream_gone_after() {
    local t0 n=0
    t0=$(now)
    until [ "$(game_streams)" -eq 0 ]; do
        n=$((n + 1))
        [ "$n" -le 80 ] || e2e_fail "the game's stream is still open 8 s after its last sound: $(pactl list short sink-inputs)"
        sleep 0.1
    done
    echo "  no stream $(ms_between "$t0" "$(now)") ms after $1"
}
# The start-up sound is 1.9 s long; the stream goes at most a few seconds after it.
stream_gone_after "the window"

# A click outside the deck row buzzes: once on a closed device, once on the open one. The
# buzz is 510 ms long and may be heard up to 400 ms after its click (below); so the second
# click comes 950 ms after the first, once the game's stream is there, and well within the
# 1.5 s the device stays open after the first buzz has played out.
buzz1=$(now) buzz1_ms=$(e2e_now_ms)
click 50 600
e2e_wait 5 sh -c '[ "$(pactl list short sink-inputs | wc -l)" -gt 0 ]' || e2e_fail "the buzz opened no stream"
e2e_sleep_until $((buzz1_ms + 950))
[ "$(game_streams)" -gt 0 ] || e2e_fail "the game's stream closed within a second of the first buzz"
buzz2=$(now)
click 50 600
stream_gone_after "the second buzz"

# A hand: the first pick spins the wheel, which clicks at every frame; the second scores. A wild
# card's value is chosen on the way; the wheel's clicks are timed from the click that started it.
e2e_pick click 200 150 green ""
pick=$(awk -v ms="$E2E_PICKED_MS" 'BEGIN { printf "%.3f", ms / 1000 }')
e2e_pick click 600 150 red ""
stream_gone_after "the hand"
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended during the hand"

kill "$recorder"
e2e_wait_exit "$recorder" 10
e2e_wait 5 sh -c 'pactl list short sinks | grep -q SUSPENDED' ||
    e2e_fail "the sink did not suspend: $(pactl list short sinks)"
echo "  the sink is suspended"

e2e_step "what was heard"
$trace sounds "$E2E_WORK/rec" >"$E2E_WORK/sounds"
# Sounds (start, ms long, first sample) heard in [FROM, TO) of the wall clock.
heard() { awk -v a="$1" -v b="$2" '$1 >= a && $1 < b { print $1, $2, $4 }' "$E2E_WORK/sounds"; }
first_delay() { # FROM TO: ms from FROM to the first sound heard before TO
    local first
    first=$(heard "$1" "$2" | head -n1 | cut -d' ' -f1)
    [ -n "$first" ] || return 1
    ms_between "$1" "$first"
}
# ms from the start of the first sound heard in [FROM, TO) to the end of the last, counted in
# the recording's samples (the wall-clock times of its blocks come late when the recorder does).
span() { heard "$1" "$2" | awk 'NR == 1 { a = $3 } { e = $3 + $2 * 22.05 } END { printf "%d", (e - a) / 22.05 }'; }
plus() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.6f", t + s }'; }

startup_ms=$(heard "$started" "$buzz1" | awk '{ s += $2 } END { printf "%d", s }')
echo "  start-up sound: ${startup_ms} ms heard"
[ "$startup_ms" -ge 1200 ] || e2e_fail "no start-up sound: $(heard "$started" "$buzz1")"

# The buzz as the program holds it, from its first to its last sample above the floor: the
# same reading as the recording's, of the build's own sound file.
buzz_ms=$($trace span "$(dirname "$PROG")/res/135_refusal.wav")
echo "  the buzz is ${buzz_ms} ms from its first sound to its last"
for buzz in "$buzz1" "$buzz2"; do
    delay=$(first_delay "$buzz" "$(plus "$buzz" 0.4)") || e2e_fail "no buzz within 0.4 s of the click"
    length=$(span "$buzz" "$(plus "$buzz" 0.95)")
    echo "  buzz heard ${delay} ms after the click, ${length} ms long"
    # Heard whole: no buffer (256 samples, 11.6 ms) lost at its start or end, so at most half a
    # buffer short (the two resamplings move an edge by a sample or two). A busy machine's
    # underruns add silence inside it: up to 128 ms of them; a buzz started again or twice would
    # be longer.
    [ "$length" -ge $((buzz_ms - 6)) ] && [ "$length" -le $((buzz_ms + 128)) ] ||
        e2e_fail "the buzz was cut or doubled: ${length} ms against ${buzz_ms}: $(heard "$buzz" "$(plus "$buzz" 0.95)")"
done

end=$(now)
clicks=$(heard "$pick" "$end" | awk '$2 < 30' | wc -l)
delay=$(first_delay "$pick" "$end") || e2e_fail "no wheel click heard"
echo "  wheel: ${clicks} clicks, the first ${delay} ms after the click on the card"
[ "$clicks" -ge 8 ] || e2e_fail "only ${clicks} wheel clicks heard: $(heard "$pick" "$end" | head -n 20)"
# The first click starts with the wheel's first frame; reopening the device may not hold it back.
[ "$delay" -lt 1000 ] || e2e_fail "the first wheel click came ${delay} ms after the click on the card"
e2e_keep
echo "sound_server_test: ok"
