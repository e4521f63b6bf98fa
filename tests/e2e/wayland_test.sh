#!/usr/bin/env bash
# The game on a HiDPI Wayland desktop: weston at an output scale of 2 (its X11 backend inside
# Xvfb), the program started as a player would (no QT_QPA_PLATFORM; DISPLAY names XWayland).
# Its board must be as sharp as on X11 at 2x (the share of grey edge pixels across the black
# prompt lines), fill the output below weston's panel, stay maximised when its title bar's
# restore button is pressed, play a hand with a wheel spin, and leave at once with status 1
# when the compositor ends. Usage: wayland_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init wayland_test "${1:-}"
ulimit -c 0
readonly W=1920 H=1080 CLIENT_W=1020 CLIENT_H=700

# The run of white pixels of a row or column of a screenshot that holds its middle: "first last".
white_span() { # name geometry middle
    convert "$E2E_WORK/$1.png" -crop "$2" +repage -depth 8 txt:- |
        awk -F'[ :,]+' -v mid="$3" '
            NR > 1 { i = ($1 > $2) ? $1 : $2
                     if ($0 ~ /#FFFFFF/) { if (start < 0) start = i; if (i >= mid && first == "") { first = start } if (first != "") last = i }
                     else { if (first != "") exit; start = -1 } }
            BEGIN { start = -1 } END { print first + 0, last + 0 }'
}

# The board's place in a screenshot. The view is white where the board does not reach: its
# white across a row below the wheel, from a quarter of the way in, then up and down a column
# just inside its left edge; the board is the emulated client scaled to fit it, centred. Sets
# bx, by, bw, bh.
find_board() {
    local first last vx vy vw vh
    read -r first last <<<"$(white_span "$1" "${W}x1+0+$((H * 7 / 8))" $((W / 4)))"
    vx=$first vw=$((last - first + 1))
    read -r first last <<<"$(white_span "$1" "1x${H}+$((vx + 2))+0" $((H / 2)))"
    vy=$first vh=$((last - first + 1))
    [ "$vw" -gt 200 ] && [ "$vh" -gt 200 ] || e2e_fail "no view in $1.png (${vw}x$vh at $vx,$vy)"
    if [ $((vw * CLIENT_H)) -lt $((vh * CLIENT_W)) ]; then
        bw=$vw bh=$((vw * CLIENT_H / CLIENT_W))
    else
        bh=$vh bw=$((vh * CLIENT_W / CLIENT_H))
    fi
    bx=$((vx + (vw - bw) / 2)) by=$((vy + (vh - bh) / 2))
}

# A client point on the screen.
sx() { echo $((bx + $1 * bw / CLIENT_W)); }
sy() { echo $((by + $1 * bh / CLIENT_H)); }
# weston's terminals, started by its panel's launcher (children of weston or of its shell).
stray_terminals() {
    local child
    for child in $(pgrep -P "$E2E_WESTON_PID" || true); do pgrep -P "$child" -x weston-terminal || true; done
}

# A press at a screen point. weston's X11 backend now and then takes a click at the pointer's
# place before XTest's motion (the top left, where its panel's terminal launcher is): a terminal
# that such a click opened is ended, and the press made again.
press() {
    local attempt stray
    for attempt in 1 2 3; do
        xdotool mousemove $(($1 - 40)) $(($2 + 40))
        sleep 0.2
        xdotool mousemove "$1" "$2"
        sleep 0.3
        xdotool click 1
        sleep 0.3
        stray=$(stray_terminals)
        [ -z "$stray" ] && return 0
        echo "  (attempt $attempt: the click opened a weston terminal; pressing again)"
        kill $stray
        sleep 0.5
    done
    echo "  weston took every press at $1,$2 at its terminal launcher"
    return 1
}
click() { press "$(sx "$1")" "$(sy "$2")" || e2e_fail "weston took the click at its launcher"; sleep "${3:-0.4}"; }

# "WxH+X+Y" of a client rectangle on the screen.
area() { echo "$(($(sx "$3") - $(sx "$1")))x$(($(sy "$4") - $(sy "$2")))+$(sx "$1")+$(sy "$2")"; }

# Pixels that differ between two screenshots in a client rectangle.
differ() { compare -metric AE -extract "$(area "$3" "$4" "$5" "$6")" "$E2E_WORK/$1.png" "$E2E_WORK/$2.png" null: 2>&1 || true; }

# Pixels of a client rectangle that are not white.
inked() {
    convert "$E2E_WORK/$1.png" -crop "$(area "$2" "$3" "$4" "$5")" +repage -fill black +opaque white \
        -format "%[fx:floor(w*h*(1-mean))]" info: | awk '{ printf "%d", $1 }'
}

# The share (per mille) of grey edge pixels among the inked ones across the two black prompt
# lines under the deck: a board scaled up after it was drawn has wide grey edges, one drawn at
# the output's scale has thin ones (measured at 1920x1080: about 350 on X11 at 2x and natively
# on weston at a scale of 2, about 620 through XWayland there).
edge_share() {
    convert "$E2E_WORK/$1.png" -crop "$(area 335 248 690 290)" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 { g = $(NF - 1) + 0; if (g < 200) { ink++; if (g > 60) grey++ } }
                       END { if (ink < 500) print -1; else print int(1000 * grey / ink) }'
}

# True when screenshot NAME shows a board: a tenth of the screen is its white.
board_shown() {
    import -window root "$E2E_WORK/$1.png" &&
        [ "$(convert "$E2E_WORK/$1.png" -fill black +opaque white -format '%[fx:mean > 0.1]' info:)" = 1 ]
}

# Waits for the board to be shown and settled; sets bx, by, bw, bh from screenshot NAME.
await_board() {
    local tries=0
    until board_shown "$1"; do
        [ $((tries += 1)) -le 30 ] || e2e_fail "no board shown within 30 s"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended"
        sleep 1
    done
    sleep 1.5
    e2e_shot "$1"
    find_board "$1"
}

e2e_step "X11 at 2x, for comparison"
e2e_xvfb "${W}x$H"
e2e_wm openbox
QT_SCALE_FACTOR=2 e2e_game
await_board x11
x11_share=$(edge_share x11)
echo "  board ${bw}x$bh; grey edge pixels across the prompt lines: $x11_share per mille"
[ "$x11_share" -ge 0 ] || e2e_fail "no prompt lines on X11"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10

e2e_step "weston at an output scale of 2"
e2e_xvfb "${W}x$H"
e2e_weston "${W}x$H" 2
# Through XWayland (Qt's fallback) the frame is maximised too, and the compositor scales the
# 1x window up: the measure must see that blur.
DISPLAY=$E2E_XWAYLAND QT_QPA_PLATFORM=xcb e2e_game
await_board xwayland
xwayland_share=$(edge_share xwayland)
xid=$(DISPLAY=$E2E_XWAYLAND xdotool search --onlyvisible --pid "$GAME_PID" | head -n1)
e2e_until 5 sh -c "DISPLAY=$E2E_XWAYLAND xwininfo -id $xid | grep -q 'Width: $((W / 2 - 12))'" ||
    e2e_fail "through XWayland the frame is not maximised: $(DISPLAY=$E2E_XWAYLAND xwininfo -id "$xid" | grep -E 'Width|Height' | tr -s '\n ' ' ')"
echo "  through XWayland: board ${bw}x$bh; grey edge pixels: $xwayland_share per mille"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10
DISPLAY=$E2E_XWAYLAND e2e_game
await_board wayland
share=$(edge_share wayland)
echo "  board ${bw}x$bh; grey edge pixels across the prompt lines: $share per mille"
[ "$share" -ge 0 ] || e2e_fail "no prompt lines on Wayland"
[ "$share" -le $((x11_share * 5 / 4 + 20)) ] ||
    e2e_fail "the board is blurred: $share per mille grey edge pixels against $x11_share on X11 at 2x"
[ "$xwayland_share" -gt $((share + 50)) ] || e2e_fail "through XWayland the board is as sharp as natively: the measure sees no blur"

e2e_step "the frame fills the output below the panel"
# The board is as wide as the output allows, or as high: the fit leaves no more.
[ "$bw" -ge $((W - 16)) ] || [ "$((by + bh))" -ge $((H - 16)) ] ||
    e2e_fail "the board is ${bw}x$bh at $bx,$by: the frame does not fill the output"
fill_box="$bx $by $bw $bh"
# The restore button of Qt's title bar (30 px high, buttons 18 px wide and 5 apart, 8 from the
# right, at a scale of 2), left of the close button; the bar begins where weston's dark panel ends.
top=0
for y in $(seq 0 4 200); do
    [ "$(convert "$E2E_WORK/wayland.png" -format "%[fx:int(255*p{10,$y}.intensity)]" info:)" -gt 200 ] && { top=$y; break; }
done
[ "$top" -gt 0 ] || e2e_fail "no title bar below weston's panel"
# Where weston's X11 backend does not take XTest's pointer at all in a run (seen on CI: every
# press lands at its launcher), the pointer's steps are reported as not run, not as passed.
if press $((W - 2 * (8 + 18 + 5) - 18)) $((top + 30)); then
    sleep 1.5
    e2e_shot restored
    find_board restored
    [ "$bx $by $bw $bh" = "$fill_box" ] || e2e_fail "after the restore button the board is ${bw}x$bh at $bx,$by, not $fill_box"

    e2e_step "a hand"
    click 585 422 0.8 # the wheel faster: a demonstration spin of about three seconds
    e2e_shot spinning
    [ "$(differ wayland spinning 455 357 565 488)" -gt 100 ] || e2e_fail "the wheel does not turn while the spin blocks the program"
    sleep 3
    e2e_shot before
    click 200 150 0.8 # the first pick
    e2e_shot picking
    # A wild card asks for its value first (the strip appeared between two shots): the third box.
    answer_wild() { if [ "$(differ "$1" "$2" 168 238 852 270)" -gt 200 ]; then click $((168 + 2 * 38 + 10)) 245 0.8; fi; }
    answer_wild before picking
    sleep 3.5
    e2e_shot picked
    [ "$(inked picked 149 356 247 490)" -gt 1000 ] || e2e_fail "no first card shown"
    click 600 150 0.8 # the second pick
    e2e_shot second
    answer_wild picked second
    sleep 4
    e2e_shot scored
    [ "$(differ picked scored 0 0 1020 700)" -gt 2000 ] || e2e_fail "nothing changed on the board after the second pick"
else
    echo "  NOT RUN: the restore button and the hand (weston does not follow XTest's pointer here)"
fi

e2e_step "the compositor ends"
kill "$E2E_WESTON_PID"
e2e_wait_exit "$GAME_PID" 5
[ "$E2E_STATUS" -ne 0 ] && [ "$E2E_STATUS" -lt 128 ] || e2e_fail "the program left with status $E2E_STATUS"
echo "  status $E2E_STATUS: $(tail -n1 "$E2E_WORK/game.log")"
e2e_keep
echo "wayland_test: OK"
