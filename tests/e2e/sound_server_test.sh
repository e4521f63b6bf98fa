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
trace="python3 $(dirname "$(readlink -f "$0")")/sound_trace.py"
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
for comm in /proc/[0-9]*/comm; do
    [ "$(cat "$comm" 2>/dev/null)" = dbus-launch ] || continue
    { tr '\0' '\n' <"${comm%/comm}/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" &&
        e2e_fail "dbus-launch ran on the game's display (pid ${comm//[^0-9]/})"
done
# The bug was two 3-s waits; a second and a half of slack for a busy machine.
[ "$mapped_ms" -lt 2500 ] || e2e_fail "the window mapped ${mapped_ms} ms after the start"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10

e2e_step "a sound server: the game's stream only while it plays"
e2e_pulse
e2e_spawn $trace record e2e.monitor "$E2E_WORK/rec"
recorder=$E2E_PID
e2e_until 10 test -s "$E2E_WORK/rec.times" || e2e_fail "nothing recorded from e2e.monitor"
started=$(now)
e2e_game --screen 1024x768
e2e_window 30
e2e_shot start
# The client area starts below the menu bar: the first white row at the window's left.
oy=0
for y in $(seq 0 60); do
    [ "$(e2e_colour start 5 "$y")" = "255,255,255" ] && { oy=$y; break; }
done
[ "$oy" -gt 0 ] || e2e_fail "no menu bar above the client area"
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

# A click outside the deck row buzzes: once on a closed device, once on the open one.
# The buzz is 510 ms long; the second comes well within the 1.5 s the device stays open.
buzz1=$(now)
click 50 600
sleep 1
buzz2=$(now)
click 50 600
sleep 0.8
stream_gone_after "the second buzz"

# A wild card asks for its value first (its strip's green lines under the deck row): give it
# the value of box 3.
answer_wild() {
    [ "$(convert "$E2E_WORK/$1.png" -crop "684x32+168+$((238 + oy))" +repage -fill white \
        +opaque 'rgb(0,128,0)' -format "%[fx:int(w*h*(1-mean))]" info:)" -gt 100 ] || return 1
    echo "  a wild card: choosing its value"
    answered=$(now)
    click $((168 + 2 * 38 + 10)) 245
}
# A hand: the first pick spins the wheel, which clicks at every frame; the second scores.
pick=$(now)
click 200 150
sleep 0.6
e2e_shot spinning
if answer_wild spinning; then pick=$answered; fi
sleep 3.5
click 600 150
sleep 0.8
e2e_shot scored
answer_wild scored && sleep 0.8
stream_gone_after "the hand"
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended during the hand"

kill "$recorder"
e2e_wait_exit "$recorder" 10
e2e_until 5 sh -c 'pactl list short sinks | grep -q SUSPENDED' ||
    e2e_fail "the sink did not suspend: $(pactl list short sinks)"
echo "  the sink is suspended"

e2e_step "what was heard"
$trace sounds "$E2E_WORK/rec" >"$E2E_WORK/sounds"
# Sounds (start, ms long) heard in [FROM, TO) of the wall clock.
heard() { awk -v a="$1" -v b="$2" '$1 >= a && $1 < b { print $1, $2 }' "$E2E_WORK/sounds"; }
first_delay() { # FROM TO: ms from FROM to the first sound heard before TO
    local first
    first=$(heard "$1" "$2" | head -n1 | cut -d' ' -f1)
    [ -n "$first" ] || return 1
    ms_between "$1" "$first"
}
# ms from the start of the first sound heard in [FROM, TO) to the end of the last.
span() { heard "$1" "$2" | awk 'NR == 1 { a = $1 } { e = $1 + $2 / 1000 } END { printf "%d", (e - a) * 1000 }'; }
plus() { awk -v t="$1" -v s="$2" 'BEGIN { printf "%.6f", t + s }'; }

startup_ms=$(heard "$started" "$buzz1" | awk '{ s += $2 } END { printf "%d", s }')
echo "  start-up sound: ${startup_ms} ms heard"
[ "$startup_ms" -ge 1200 ] || e2e_fail "no start-up sound: $(heard "$started" "$buzz1")"

for buzz in "$buzz1" "$buzz2"; do
    delay=$(first_delay "$buzz" "$(plus "$buzz" 0.4)") || e2e_fail "no buzz within 0.4 s of the click"
    # A buffer or two of a busy machine's underruns come and go; the start or the end cut off
    # would be more.
    length=$(span "$buzz" "$(plus "$buzz" 0.95)")
    echo "  buzz heard ${delay} ms after the click, ${length} ms long"
    [ "$length" -ge 470 ] && [ "$length" -le 600 ] ||
        e2e_fail "the buzz was cut or doubled: $(heard "$buzz" "$(plus "$buzz" 0.95)")"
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
