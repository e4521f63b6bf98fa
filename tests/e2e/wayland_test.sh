#!/usr/bin/env bash
# The game on a HiDPI Wayland desktop: weston at an output scale of 2, the program started as a
# player would (no QT_QPA_PLATFORM; DISPLAY names XWayland). Its board must be as sharp as on X11
# at 2x (the share of grey edge pixels across the black prompt lines), fill the output below
# weston's panel, stay maximised when its title bar's restore button is pressed, play a hand with
# a wheel spin, and leave at once with status 1 when the compositor ends. Weston runs in a window
# of a headless sway (weston's Wayland back end), whose pointer is the script's own: each click
# reaches weston as a mouse's press, and the game under it. Usage: wayland_test.sh PATH-TO-SUMBRIX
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
# bx, by, bw, bh; false when there is no view.
find_board() {
    local first last vx vy vw vh
    read -r first last <<<"$(white_span "$1" "${W}x1+0+$((H * 7 / 8))" $((W / 4)))"
    vx=$first vw=$((last - first + 1))
    read -r first last <<<"$(white_span "$1" "1x${H}+$((vx + 2))+0" $((H / 2)))"
    vy=$first vh=$((last - first + 1))
    [ "$vw" -gt 200 ] && [ "$vh" -gt 200 ] || return 1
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
# A click at a client point, on weston's output.
click() { e2e_weston_click "$(sx "$1")" "$(sy "$2")"; }

# "WxH+X+Y" of a client rectangle on the screen.
area() { echo "$(($(sx "$3") - $(sx "$1")))x$(($(sy "$4") - $(sy "$2")))+$(sx "$1")+$(sy "$2")"; }

# Pixels that differ between two screenshots in a client rectangle.
differ() { compare -metric AE -extract "$(area "$3" "$4" "$5" "$6")" "$E2E_WORK/$1.png" "$E2E_WORK/$2.png" null: 2>&1 || true; }

# Pixels of a client rectangle that are not white.
inked() {
    convert "$E2E_WORK/$1.png" -crop "$(area "$2" "$3" "$4" "$5")" +repage -fill black +opaque white \
        -format "%[fx:floor(w*h*(1-mean))]" info: | awk '{ printf "%d", $1 }'
}

# Pixels of a client rectangle in the board's green (the wild strip's lines, the second pick's prompt).
green() {
    convert "$E2E_WORK/$1.png" -crop "$(area "$2" "$3" "$4" "$5")" +repage -fill white +opaque 'rgb(0,128,0)' \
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

# A screenshot of the screen: the X server's, or weston's output once weston runs.
shot() { if [ -n "${E2E_WESTON_X:-}" ]; then e2e_weston_shot "$1"; else e2e_shot "$1"; fi; }

# await NAME SECONDS WHAT CHECK ARGS...: screenshots NAME until CHECK ARGS... NAME holds; fails
# with "WHAT" when it does not within SECONDS.
await() {
    local name=$1 bound=$2 what=$3 start=$SECONDS
    shift 3
    until shot "$name" && "$@" "$name"; do
        [ $((SECONDS - start)) -lt "$bound" ] || e2e_fail "$what within $bound s (see $name.png)"
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended"
        sleep 0.1
    done
}

# Checks of a screenshot NAME, for await.
# A board: a tenth of the screen is its white.
board_shown() { [ "$(convert "$E2E_WORK/$1.png" -fill black +opaque white -format '%[fx:mean > 0.1]' info:)" = 1 ]; }
# Nothing moves: the screen is the same half a second later (the frame checks its place 300 ms
# after it is mapped, moved or resized).
settled() {
    cp "$E2E_WORK/$1.png" "$E2E_WORK/settling.png"
    sleep 0.5
    shot "$1"
    [ "$(compare -metric AE "$E2E_WORK/settling.png" "$E2E_WORK/$1.png" null: 2>&1 || true)" = 0 ]
}
# The board fills the frame as it did before the restore button was pressed.
board_back() { find_board "$1" && [ "$bx $by $bw $bh" = "$fill_box" ]; }
# The wheel's picture, as a digest.
wheel() { convert "$E2E_WORK/$1.png" -crop "$(area 455 357 565 488)" +repage -depth 8 rgb:- | md5sum | cut -c1-32; }
# The same of a screenshot of the wheel alone, taken now: a small picture, not compressed, quick
# to take and read however busy the machine, so no frame of a spin goes unseen between two.
wheel_now() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$(area 455 357 565 488)"
    WAYLAND_DISPLAY=$E2E_SWAY_DISPLAY grim -t ppm -g "$((E2E_WESTON_X + x)),$((E2E_WESTON_Y + y)) ${w}x$h" \
        "$E2E_WORK/spinning.ppm" && convert "$E2E_WORK/spinning.ppm" -depth 8 rgb:- | md5sum | cut -c1-32
}
# Screenshots of the wheel from a click that spins it until it rests (one picture for half a
# second: the slowest frame of a spin lasts about 130 ms); true when one of them showed a picture
# other than the one before the spin and the one it rests on, which only a frame presented while
# the spin blocks the program can be.
wheel_turns() {
    local before last="" picture since=0 now start=$SECONDS pictures=()
    before=$(wheel wayland)
    while :; do
        [ $((SECONDS - start)) -lt 10 ] || e2e_fail "the wheel did not turn and come to rest within 10 s (see spinning.ppm)"
        picture=$(wheel_now) now=$(date +%s%3N)
        if [ "$picture" != "$last" ]; then
            last=$picture since=$now
            pictures+=("$picture")
        elif [ "${#pictures[@]}" -gt 1 ] && [ $((now - since)) -ge 500 ]; then
            break
        fi
        sleep 0.1
    done
    for picture in "${pictures[@]}"; do
        [ "$picture" != "$before" ] && [ "$picture" != "$last" ] && return 0
    done
    return 1
}
card_shown() { [ "$(inked "$1" 149 356 247 490)" -gt 2000 ]; }
# The second card's label (its card lies where the wheel was).
second_label_shown() { [ "$(inked "$1" 465 324 575 346)" -gt 100 ]; }
strip_shown() { [ "$(green "$1" 168 238 852 270)" -gt 100 ]; }
# The green prompt for the second card, drawn when the pick's spin is over.
spin_over() { [ "$(green "$1" 149 292 872 314)" -gt 100 ]; }
# PLUS or TIMES, left of where the set-up screen's speed button was.
operation_shown() { [ "$(inked "$1" 250 357 415 488)" -gt 300 ]; }
result_shown() { [ "$(inked "$1" 628 357 728 488)" -gt 100 ]; }
result_or_strip() { result_shown "$1" || strip_shown "$1"; }
# The countdown has ticked since screenshot BEFORE: its digits changed. A click is refused until
# the countdown has ticked once after the pick.
ticked() { [ "$(differ "$1" "$2" 166 22 240 47)" -gt 20 ]; }

# Waits for the board to be shown and settled; sets bx, by, bw, bh from screenshot NAME.
await_board() {
    await "$1" 30 "no board shown" board_shown
    await "$1" 10 "the board still changing" settled
    find_board "$1" || e2e_fail "no view in $1.png"
}

# A wild card asks for its value first: the third box of the strip, once the countdown has
# ticked since the strip was seen in screenshot NAME.
answer_wild() {
    strip_shown "$1" || return 0
    echo "  a wild card: its value from the third box"
    await ticking 5 "no countdown tick" ticked "$1"
    click $((168 + 2 * 38 + 10)) 245
}

# Qt's requests to maximise and restore the frame in the program's log (WAYLAND_DEBUG) after line
# $1: 1 once it has asked weston to restore the frame, 2 once it has asked again for it to be
# maximised after that.
maximise_requests() {
    tail -n +$(($1 + 1)) "$E2E_WORK/game.log" |
        awk '/-> xdg_toplevel@[0-9]+\.unset_maximized\(\)/ { u = 1 }
             u && /-> xdg_toplevel@[0-9]+\.set_maximized\(\)/ { m = 1 }
             END { print u + m }'
}
restore_requests() { [ "$(maximise_requests "$log_lines")" -ge "$1" ]; }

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
# Room for weston's window and its frame.
e2e_sway "$((W + 64))x$((H + 64))"
e2e_weston "${W}x$H" 2 sway
# Through XWayland (Qt's fallback) the frame is maximised too, and the compositor scales the
# 1x window up: the measure must see that blur.
DISPLAY=$E2E_XWAYLAND QT_QPA_PLATFORM=xcb e2e_game
xwayland_maximised() {
    local xid
    xid=$(DISPLAY=$E2E_XWAYLAND xdotool search --onlyvisible --pid "$GAME_PID" | head -n1) &&
        DISPLAY=$E2E_XWAYLAND xwininfo -id "$xid" | grep -q "Width: $((W / 2 - 12))\$"
}
e2e_until 30 xwayland_maximised ||
    e2e_fail "through XWayland the frame is not maximised: $(DISPLAY=$E2E_XWAYLAND xwininfo -root -tree | grep -i sumbrix | head -n 3)"
await_board xwayland
xwayland_share=$(edge_share xwayland)
echo "  through XWayland: board ${bw}x$bh; grey edge pixels: $xwayland_share per mille"
kill "$GAME_PID"
e2e_wait_exit "$GAME_PID" 10
# Natively; Qt's Wayland requests logged, to see what the title bar's buttons ask of weston.
DISPLAY=$E2E_XWAYLAND WAYLAND_DEBUG=client e2e_game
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

e2e_step "the frame stays maximised when Qt's restore button is pressed"
# The restore button of Qt's title bar (30 px high, buttons 18 px wide and 5 apart, 8 from the
# right, at a scale of 2), left of the close button; the bar begins where weston's dark panel ends.
top=0
for y in $(seq 0 4 200); do
    [ "$(convert "$E2E_WORK/wayland.png" -format "%[fx:int(255*p{10,$y}.intensity)]" info:)" -gt 200 ] && { top=$y; break; }
done
[ "$top" -gt 0 ] || e2e_fail "no title bar below weston's panel"
log_lines=$(wc -l <"$E2E_WORK/game.log")
e2e_weston_click $((W - 2 * (8 + 18 + 5) - 18)) $((top + 30))
e2e_until 5 restore_requests 1 ||
    e2e_fail "the press on the title bar's restore button did not restore the frame"
e2e_until 5 restore_requests 2 ||
    e2e_fail "the frame was restored and not maximised again"
await restored 5 "the board is ${bw}x$bh at $bx,$by after the restore button, not $fill_box" board_back

e2e_step "a hand"
click 585 422 # the wheel faster: a demonstration spin of about three seconds
wheel_turns || e2e_fail "the wheel does not turn while the spin blocks the program"
click 200 150 # the first pick
await picked 10 "no first card shown" card_shown
answer_wild picked
await picked 10 "the pick's spin did not end" spin_over
operation_shown picked || e2e_fail "no operation word after the spin"
await ticking 5 "no countdown tick after the spin" ticked picked
click 600 150 # the second pick
await scored 10 "no result after the second pick" result_or_strip
answer_wild scored
await scored 10 "no result for the wild card" result_shown
second_label_shown scored || e2e_fail "no second card shown"

e2e_step "the compositor ends"
kill "$E2E_WESTON_PID"
e2e_wait_exit "$GAME_PID" 5
[ "$E2E_STATUS" -ne 0 ] && [ "$E2E_STATUS" -lt 128 ] || e2e_fail "the program left with status $E2E_STATUS"
echo "  status $E2E_STATUS: $(grep -v '^\[' "$E2E_WORK/game.log" | tail -n1)"
e2e_keep
echo "wayland_test: OK"
