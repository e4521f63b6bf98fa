#!/usr/bin/env bash
# The board at fit scales and device pixel ratios that are not whole: QT_SCALE_FACTOR 1.5 on
# 2560x1600 (a fit of 2.18), 2 on 2560x2048 (2.49, the board letterboxed above and below) and
# a 1920x1080 screen at 1 (1.47). The window is sized as a maximised frame under a title bar
# is, keeping the render scale of the first paint (a new one would show an enlarged picture
# until the game repaints). Then everything around the board is white (no black band, row or
# column), a demo spin leaves the same pixels as a full repaint of the same picture (no ghost
# where the wheel and its speed bars were erased), and the repaint after the About box equals
# the first paint.
# Usage: scale_test.sh PATH-TO-SUMBRIX
. "$(dirname "$0")/e2e_lib.sh"
e2e_init scale_test "${1:-}"

# The client area of the default 1024x768 emulated screen; the speed-up button beside the wheel.
CLIENT_W=1020 CLIENT_H=700
FASTER_X=584 FASTER_Y=421

# grab NAME: the window as $E2E_WORK/NAME.ppm (uncompressed: quick to take and compare).
grab() { import -window "$WID" "$E2E_WORK/$1.ppm"; }

# bad MESSAGE: fails, keeping the screenshots as PNG.
bad() {
    local f
    for f in "$E2E_WORK"/*.ppm; do [ -e "$f" ] && convert "$f" "${f%.ppm}.png"; done
    e2e_fail "$@"
}

# The view area of a window screenshot: below the menu bar, from the first white pixel of the
# middle column (the top of the client area is white there). Sets VIEW_TOP, VIEW_W, VIEW_H and
# the board's place in it.
find_view() {
    local shot=$1
    local h
    read -r VIEW_W h < <(identify -format '%w %h\n' "$E2E_WORK/$shot.ppm")
    VIEW_TOP=$(convert "$E2E_WORK/$shot.ppm" -crop "1x120+$((VIEW_W / 2))+0" +repage -depth 8 txt:- |
        awk -F'[,:]' '/#FFFFFF/ && !found { print $2; found = 1 }')
    [ -n "$VIEW_TOP" ] || bad "no white view area below the menu bar"
    VIEW_H=$((h - VIEW_TOP))
    # Fitted keeping the aspect ratio, centred, in whole device pixels (as the program does).
    if [ $((VIEW_W * CLIENT_H)) -le $((VIEW_H * CLIENT_W)) ]; then
        BOARD_W=$VIEW_W BOARD_H=$((CLIENT_H * VIEW_W / CLIENT_W))
    else
        BOARD_H=$VIEW_H BOARD_W=$((CLIENT_W * VIEW_H / CLIENT_H))
    fi
    BOARD_L=$(((VIEW_W - BOARD_W) / 2)) BOARD_T=$(((VIEW_H - BOARD_H) / 2))
}

# view NAME: the view area of screenshot NAME as NAME-view.ppm.
view() { convert "$E2E_WORK/$1.ppm" -crop "${VIEW_W}x${VIEW_H}+0+${VIEW_TOP}" +repage "$E2E_WORK/$1-view.ppm"; }

# around NAME LABEL: everything around the board in view NAME, and the board's own outermost
# device pixels (its edges are white on the set-up screen), is white: no black band, row or
# column, no grey.
around() {
    local right=$((BOARD_L + BOARD_W - 1)) bottom=$((BOARD_T + BOARD_H - 1)) band black other
    for band in "$((BOARD_L + 1))x${VIEW_H}+0+0:left of" "$((VIEW_W - right))x${VIEW_H}+${right}+0:right of" \
        "${VIEW_W}x$((BOARD_T + 1))+0+0:above" "${VIEW_W}x$((VIEW_H - bottom))+0+${bottom}:below"; do
        read -r black other < <(convert "$E2E_WORK/$1-view.ppm" -crop "${band%%:*}" +repage -depth 8 \
            -format '%c' histogram:info: | awk '/#000000/ { b += $1 } !/#FFFFFF/ { o += $1 } END { print b + 0, o + 0 }')
        [ "$black" = 0 ] || bad "$2: $black black pixels ${band#*:} the board"
        [ "$other" = 0 ] || bad "$2: $other pixels ${band#*:} the board are not white"
    done
}

# Pixels that differ between two views.
differing() { compare -metric AE "$E2E_WORK/$1-view.ppm" "$E2E_WORK/$2-view.ppm" null: 2>&1 || true; }

# The darkest column and row of a view, as a share of white: a line left unpainted shows
# as a column or row near 0; the board's own darkest is far above.
darkest_line() {
    local f="$E2E_WORK/$1-view.ppm"
    convert "$f" -colorspace gray -scale "${VIEW_W}x1!" -format '%[fx:minima] ' info:
    convert "$f" -colorspace gray -scale "1x${VIEW_H}!" -format '%[fx:minima]' info:
}

# settle LABEL [NAME]: waits until the game has handled what was done to it (its event loop
# answers, after any spin) and two screenshots of the window 0.2 s apart are the same; the
# second is NAME.ppm.
settle() {
    e2e_idle 15 || bad "the program does not answer: $1"
    e2e_wait 10 still || bad "the window did not settle: $1"
    if [ -n "${2:-}" ]; then mv "$E2E_WORK/settle-b.ppm" "$E2E_WORK/$2.ppm"; fi
}
still() { grab settle-a && sleep 0.2 && grab settle-b && cmp -s "$E2E_WORK/settle-a.ppm" "$E2E_WORK/settle-b.ppm"; }

# size W H [NAME]: the window (no window manager here) to W x H, and waits until Qt has
# repainted it and the picture is settled (NAME.ppm), or with NAME "-" only until it has
# repainted it.
size() {
    xdotool windowsize "$WID" "$1" "$2"
    e2e_wait 10 sh -c "xdotool getwindowgeometry '$WID' | grep -q 'Geometry: $1x$2'" ||
        bad "the window did not become $1x$2"
    if [ "${3:-}" = - ]; then
        e2e_idle 15 || bad "the program does not answer: resized to $1x$2"
    else
        settle "resized to $1x$2" "${3:-}"
    fi
}

# check LABEL SCREEN SCALE-FACTOR WINDOW: the window sized to WINDOW (W H), as a maximised
# frame under a window manager's title bar is.
check() {
    local label=$1 screen=$2 w=$4 h=$5
    e2e_step "$label on $screen, the window ${w}x$h"
    e2e_xvfb "$screen"
    export QT_SCALE_FACTOR=$3
    e2e_game
    unset QT_SCALE_FACTOR
    e2e_window
    size "$w" "$h" first
    find_view first
    view first
    echo "  view ${VIEW_W}x${VIEW_H} at y $VIEW_TOP; board ${BOARD_W}x${BOARD_H}+${BOARD_L}+${BOARD_T}"

    around first "$label"
    local lines
    lines=$(darkest_line first)
    echo "  darkest column, row: $lines"
    awk -v a="${lines% *}" -v b="${lines#* }" 'BEGIN { exit !(a > 0.4 && b > 0.4) }' ||
        bad "$label: a dark line runs through the view ($lines)"

    # Help > About, closed: the area it covered repaints as the first paint showed it.
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    xdotool key --clearmodifiers alt+h a
    e2e_wait 10 about_drawn || bad "$label: no About box"
    xdotool key --clearmodifiers Return
    e2e_wait 10 about_closed || bad "$label: the About box stays"
    settle "after the About box" about
    view about
    local n
    n=$(differing first about)
    [ "$n" = 0 ] || bad "$label: the repaint after the About box differs from the first paint in $n pixels"

    # A demo spin: the speed-up button beside the wheel. Its frames and bars are presented in
    # parts; then the whole window repaints the same picture (resized away and back).
    local x y
    x=$((BOARD_L + (2 * FASTER_X + 1) * BOARD_W / (2 * CLIENT_W)))
    y=$((VIEW_TOP + BOARD_T + (2 * FASTER_Y + 1) * BOARD_H / (2 * CLIENT_H)))
    xdotool mousemove --window "$WID" "$x" "$y" click 1
    e2e_wait 10 spin_shown || bad "$label: the click at $x,$y did not spin the wheel"
    settle "after the demo spin" spun
    view spun
    size "$((w - 7))" "$h" -
    size "$w" "$h" repainted
    view repainted
    n=$(differing spun repainted)
    [ "$n" = 0 ] || bad "$label: after the demo spin, $n pixels differ from a full repaint"
    echo "  no black, no ghost, repaints equal"

    kill "$GAME_PID"
    e2e_wait_exit "$GAME_PID" 10
    kill "$E2E_XVFB_PID"
    e2e_wait_exit "$E2E_XVFB_PID" 10
}

about_closed() { ! xdotool search --onlyvisible --name '^About Sumbrix$'; }
# True once the About box is shown and drawn (more than 8 colours on it).
about_drawn() {
    local about
    about=$(xdotool search --onlyvisible --name '^About Sumbrix$' | head -n1) && [ -n "$about" ] &&
        import -window "$about" "$E2E_WORK/about-box.ppm" && [ "$(identify -format '%k' "$E2E_WORK/about-box.ppm")" -gt 8 ]
}
# True once the view differs from the first paint: the demo spin has begun.
spin_shown() { grab spinning && view spinning && [ "$(differing first spinning)" != 0 ]; }

check "QT_SCALE_FACTOR=1.5" 2560x1600 1.5 2560 1552
check "QT_SCALE_FACTOR=2" 2560x2048 2 2540 1984
check "a 1920x1080 fit" 1920x1080 1 1920 1048
echo "scale_test: OK"
