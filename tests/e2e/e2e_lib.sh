# What every end-to-end script does again: an X server of its own, a window manager or a
# compositor when asked, the game started and its window found, screenshots, and everything
# started ended again, last first. Sourced by tests/e2e/*_test.sh:
#
#     . "$(dirname "$0")/e2e_lib.sh"
#     e2e_init window_test "$1"        # $PROG, $E2E_WORK, cleanup at exit
#     e2e_xvfb 1280x1024               # exports DISPLAY
#     e2e_game --screen 800x600        # $GAME_PID; its output in $E2E_WORK/game.log
#     e2e_window                       # $WID
#     e2e_shot start                   # $E2E_WORK/start.png
#
# Screenshots are copied to $SUMBRIX_E2E_SHOTS when it is set, and on a failure (to the e2e
# folder beside the program when it is not). A script that cannot run here (not root, say) leaves
# with e2e_skip: status 77, which ctest counts as skipped, and one line that says why.
# shellcheck shell=bash
set -euo pipefail

E2E_NAME="" PROG="" E2E_WORK="" GAME_PID="" WID="" E2E_PID="" E2E_STATUS=""
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_HERE=$E2E_DIR
# The system's Python (the package python3) before any other on the PATH: a version manager's
# shim on the PATH takes a second to start it.
E2E_PYTHON=/usr/bin/python3
[ -x "$E2E_PYTHON" ] || E2E_PYTHON=$(command -v python3)
E2E_PIDS=()
E2E_CLEANUPS=()

# e2e_init NAME PATH-TO-SUMBRIX
e2e_init() {
    E2E_NAME=$1
    [ $# -ge 2 ] && [ -n "$2" ] || { echo "usage: $0 PATH/TO/sumbrix" >&2; exit 2; }
    PROG=$(readlink -f "$2")
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    # The game and its helpers speak to the X server the script starts, never the session's.
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

e2e_step() { echo "== $*"; }

# e2e_skip WHY WHAT: the script cannot run here; says so in one line ("skipped (needs root):
# installing the package") and leaves with 77, ctest's SKIP_RETURN_CODE for these tests.
e2e_skip() {
    echo "skipped ($1): $2"
    exit 77
}

# e2e_keep [always]: the screenshots to $SUMBRIX_E2E_SHOTS; with "always" (a failure) to
# the e2e folder beside the program when that is not set.
e2e_keep() {
    local dir=${SUMBRIX_E2E_SHOTS:-} f
    [ -z "$dir" ] && [ "${1:-}" = always ] && dir="$(dirname "$PROG")/e2e"
    [ -n "$dir" ] || return 0
    mkdir -p "$dir"
    for f in "$E2E_WORK"/*.png; do [ -e "$f" ] && cp "$f" "$dir/$E2E_NAME-$(basename "$f")"; done
    return 0
}

e2e_fail() {
    echo "$E2E_NAME: FAIL: $*" >&2
    if [ -s "$E2E_WORK/game.log" ]; then
        echo "-- the program said:" >&2
        tail -n 20 "$E2E_WORK/game.log" >&2
    fi
    e2e_keep always
    exit 1
}

# e2e_on_cleanup CMD...: run at exit, before the processes are ended.
e2e_on_cleanup() { E2E_CLEANUPS+=("$*"); }

# Ends what was started, last first: a polite TERM, then KILL for what is still there.
e2e_cleanup() {
    local status=$? i pid
    for ((i = ${#E2E_CLEANUPS[@]} - 1; i >= 0; i--)); do eval "${E2E_CLEANUPS[i]}" || true; done
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
    return "$status"
}

# e2e_spawn CMD...: CMD in the background, ended at exit; its pid in $E2E_PID.
e2e_spawn() {
    "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# e2e_forget PID: a process the script has ended or waited for itself.
e2e_forget() {
    local i
    for i in "${!E2E_PIDS[@]}"; do [ "${E2E_PIDS[i]}" = "$1" ] && unset 'E2E_PIDS[i]'; done
    E2E_PIDS=("${E2E_PIDS[@]}")
}

# e2e_until SECONDS CMD...: true once CMD succeeds, polled every 0.1 s; false at the deadline.
e2e_until() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# Milliseconds of the wall clock.
e2e_now_ms() {
    local t=${EPOCHREALTIME//[^0-9]/}
    echo $((10#$t / 1000))
}

# e2e_sleep_until MS: sleeps until e2e_now_ms reaches MS (not at all once it has).
e2e_sleep_until() {
    local left=$(($1 - $(e2e_now_ms)))
    [ "$left" -gt 0 ] || return 0
    sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}

# e2e_wait SECONDS CMD...: true once CMD succeeds, tried every 0.05 s; false once SECONDS (may
# be fractional) of wall-clock time have passed, however long each try takes.
e2e_wait() {
    local end
    end=$(($(e2e_now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
    shift
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$(e2e_now_ms)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# e2e_xvfb WxH: an X server of the script's own on a free display number; exports DISPLAY.
# -noreset: by default the server resets when its last client leaves (here the xdpyinfo that
# asks whether it is up), and a client that connects during that reset may be refused
# ("cannot open display") or dropped.
e2e_xvfb() {
    local fifo="$E2E_WORK/xvfb.display.$RANDOM"
    e2e_spawn Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_WORK/xvfb.log"
    E2E_XVFB_PID=$E2E_PID
    e2e_until 10 test -s "$fifo" || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
    DISPLAY=":$(head -n1 "$fifo")"
    export DISPLAY
    e2e_until 10 xdpyinfo || e2e_fail "Xvfb on $DISPLAY does not answer"
}

# True once a window manager has taken the screen and named itself: the root window's
# _NET_SUPPORTING_WM_CHECK names a window that is there and names itself (one that has left
# leaves the root's property behind, naming a window that is gone).
e2e_wm_running() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$id" ] && [ "$(xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')" = "$id" ]
}

# True once the root window has a work area and the list of what the window manager supports,
# which the game reads before it maps its frame.
e2e_wm_configured() {
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = ' && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q ' = '
}

# e2e_wm NAME: a window manager on $DISPLAY, waited for until it manages the screen.
e2e_wm() {
    local name=$1 cmd=()
    command -v "$name" >/dev/null || e2e_fail "window manager $name is not installed"
    case "$name" in
    openbox) cmd=(openbox) ;; # the system rc.xml: HOME is its own, no user configuration
    xfwm4) cmd=(xfwm4 --compositor=off --sm-client-disable) ;;
    metacity | marco) cmd=("$name" --replace) ;;
    mutter) cmd=(mutter --x11 --replace) ;;
    kwin_x11) cmd=(kwin_x11 --replace) ;;
    *) cmd=("$name") ;;
    esac
    # What a window manager that has left published stays on the root window: taken away, so
    # that the new one's own is waited for.
    if ! e2e_wm_running; then
        xprop -root -remove _NET_WORKAREA 2>/dev/null || true
        xprop -root -remove _NET_SUPPORTED 2>/dev/null || true
    fi
    # A home of its own: nothing of the user's configuration, nothing written to it.
    e2e_spawn env HOME="$E2E_WORK/wm-home" XDG_CONFIG_HOME="$E2E_WORK/wm-home/.config" "${cmd[@]}" \
        >"$E2E_WORK/$name.log" 2>&1
    E2E_WM_PID=$E2E_PID
    e2e_wait 20 e2e_wm_running || e2e_fail "$name did not take the screen: $(tail -n 5 "$E2E_WORK/$name.log")"
    # Its first configuration of the root window.
    e2e_wait 10 e2e_wm_configured || e2e_fail "$name published no work area: $(tail -n 5 "$E2E_WORK/$name.log")"
}

# e2e_game ARGS...: the program on $DISPLAY; $GAME_PID, its output in $E2E_WORK/game.log.
e2e_game() {
    e2e_spawn env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$PROG" "$@" >"$E2E_WORK/game.log" 2>&1
    GAME_PID=$E2E_PID
}

e2e_visible_window() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1; }

# e2e_window [SECONDS]: waits for the game's visible top-level window; $WID. Then waits for
# its first paint: the board on it (more than 16 colours in a sample of a sixteenth of its
# pixels), the same in two screenshots 0.2 s apart. E2E_SETTLE=SECONDS waits that long instead
# (0: not at all).
e2e_window() {
    WID=""
    for _ in $(seq $((${1:-30} * 10))); do
        WID=$(e2e_visible_window) || true
        [ -n "$WID" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended before its window was shown"
        sleep 0.1
    done
    [ -n "$WID" ] || e2e_fail "no window within ${1:-30} s"
    if [ -n "${E2E_SETTLE:-}" ]; then
        sleep "$E2E_SETTLE"
    else
        e2e_wait 20 e2e_painted ||
            e2e_fail "the window shows no settled board 20 s after it was mapped ($(e2e_window_colours) colours)"
    fi
}

e2e_window_colours() { import -window "$WID" "$E2E_WORK/.painted-a.ppm" 2>/dev/null && convert "$E2E_WORK/.painted-a.ppm" -sample 25% -format '%k' info:; }
e2e_painted() {
    local colours
    colours=$(e2e_window_colours) && [ "$colours" -gt 16 ] || return 1
    sleep 0.2
    import -window "$WID" "$E2E_WORK/.painted-b.ppm" && cmp -s "$E2E_WORK/.painted-a.ppm" "$E2E_WORK/.painted-b.ppm"
}

# True once the game shows a window besides $WID (a menu, a dialog).
e2e_other_window() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -vxq "$WID"; }

# The game's visible windows besides $WID, an id a line.
e2e_others() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -vx "$WID" || true; }

# e2e_wait_other TENTHS: waits up to TENTHS tenths of a second for a visible window of the
# game's besides $WID; prints its id.
e2e_wait_other() {
    local w
    for _ in $(seq "$1"); do
        w=$(e2e_others | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to 5 s until the game shows no window besides $WID.
e2e_wait_gone() {
    for _ in $(seq 50); do [ -z "$(e2e_others)" ] && return 0; sleep 0.1; done
    return 1
}

# True while the game's main thread is inside a handler: asleep there (the wheel's pause between
# frames, a sound played to its end: the kernel has it in hrtimer_nanosleep), not in its event
# loop's poll; or, on a machine too busy for the wheel's frames to keep their time (a frame that
# is late does not sleep at all), running or waiting for a processor at two looks 0.1 s apart,
# which its event loop, idle, is not.
e2e_in_handler() {
    local wchan=""
    read -r wchan <"/proc/$GAME_PID/task/$GAME_PID/wchan" 2>/dev/null || true
    [ "$wchan" = hrtimer_nanosleep ] && return 0
    e2e_main_runnable && sleep 0.1 && e2e_main_runnable
}
# True while the game's main thread is running or waiting for a processor (state R).
e2e_main_runnable() {
    local stat=""
    read -r stat <"/proc/$GAME_PID/task/$GAME_PID/stat" 2>/dev/null || return 1
    stat=${stat##*) }
    [ "${stat%% *}" = R ]
}

# e2e_idle [SECONDS]: waits (10 s unless given) until the game's event loop has answered two
# pings in a row on $WID: no handler blocks it any more (a wheel spin, a sound played to its
# end), it has taken every X event sent before, and painted what they asked for.
e2e_idle() { "$E2E_PYTHON" "$E2E_HERE/x_ping.py" "$WID" "${1:-10}"; }

# e2e_shot NAME [WID]: a screenshot of the screen (or of one window) to $E2E_WORK/NAME.png.
e2e_shot() {
    if [ -n "${2:-}" ]; then import -window "$2" "$E2E_WORK/$1.png"; else import -window root "$E2E_WORK/$1.png"; fi
}

# e2e_client_top NAME: the first white row of screenshot NAME at x 5 within its top 60 rows (the
# client area of a window at 0,0 begins there, below the menu bar), or nothing.
e2e_client_top() {
    convert "$E2E_WORK/$1.png" -crop 1x61+5+0 +repage -depth 8 txt:- | awk -F'[,:]' '/#FFFFFF/ { print $2; exit }'
}

# e2e_shot_client_top NAME [WID]: screenshot NAME (of the screen, or of one window) taken again
# until its client area's first row shows below the menu bar, within 20 s; the row in
# $E2E_CLIENT_TOP, or the last screenshot kept and nothing set. (A busy machine may show the
# window before it has painted its menu bar or its client area.)
e2e_shot_client_top() {
    E2E_CLIENT_TOP=""
    e2e_wait 20 e2e_client_top_shown "$@" || true
}
e2e_client_top_shown() { e2e_shot "$@" && E2E_CLIENT_TOP=$(e2e_client_top "$1") && [ -n "$E2E_CLIENT_TOP" ]; }

# e2e_colour NAME X Y: a screenshot's pixel as "r,g,b".
e2e_colour() {
    convert "$E2E_WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# e2e_wait_exit PID SECONDS: once the process has left, its exit status in $E2E_STATUS; fails
# if it is still running at the deadline. (Not in $(...): only this shell can wait for it.)
e2e_wait_exit() {
    local pid=$1
    E2E_STATUS=""
    for _ in $(seq $(($2 * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && E2E_STATUS=0 || E2E_STATUS=$?
            e2e_forget "$pid"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "process $pid still running after $2 s"
}

# e2e_weston WxH [SCALE [sway]]: a Weston compositor (desktop shell, no weston.ini) with a WxH
# output at an output scale (1 unless given), with XWayland, waited for until it takes clients and
# its shell has drawn its panel. Shown in a window of the script's X server, or with "sway" in a
# window of e2e_sway's compositor (weston's Wayland back end), where e2e_weston_click and
# e2e_weston_shot reach it. Exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY for what is started
# after it; XWayland's display in $E2E_XWAYLAND, the compositor's pid in $E2E_WESTON_PID.
e2e_weston() {
    local width=${1%x*} height=${1#*x} scale=${2:-1} backend=(--backend=x11-backend.so)
    command -v weston >/dev/null || e2e_fail "weston is not installed"
    if [ "${3:-}" = sway ]; then
        [ -n "${E2E_SWAY_DISPLAY:-}" ] || e2e_fail "e2e_weston in sway needs e2e_sway first"
        # Only an X server makes the folder of X sockets, and weston's XWayland dies without it.
        [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
        backend=(--backend=wayland-backend.so --display="$E2E_SWAY_DISPLAY" --use-pixman)
    fi
    export XDG_RUNTIME_DIR="$E2E_WORK/xdg-runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    e2e_spawn env HOME="$E2E_WORK/wm-home" weston --no-config "${backend[@]}" --socket=wayland-e2e \
        --idle-time=0 --xwayland --scale="$scale" --width=$((width / scale)) --height=$((height / scale)) \
        >"$E2E_WORK/weston.log" 2>&1
    E2E_WESTON_PID=$E2E_PID
    e2e_until 20 test -S "$XDG_RUNTIME_DIR/wayland-e2e" ||
        e2e_fail "weston did not start: $(tail -n 5 "$E2E_WORK/weston.log")"
    e2e_until 20 grep -q 'xserver listening on display' "$E2E_WORK/weston.log" ||
        e2e_fail "weston started no XWayland: $(tail -n 5 "$E2E_WORK/weston.log")"
    E2E_XWAYLAND=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_WORK/weston.log" | head -n1)
    export WAYLAND_DISPLAY=wayland-e2e
    if [ "${3:-}" != sway ]; then
        sleep 1 # its shell's panel and background
        return 0
    fi
    E2E_WESTON_SIZE=${width}x$height
    local origin=""
    for _ in $(seq 200); do
        origin=$(e2e_weston_origin "$width" "$height") && break
        sleep 0.1
    done
    [ -n "$origin" ] || e2e_fail "weston's window is not shown in sway: $(tail -n 5 "$E2E_WORK/weston.log")"
    read -r E2E_WESTON_X E2E_WESTON_Y <<<"$origin"
    e2e_until 20 e2e_weston_shell_drawn || e2e_fail "weston's shell drew no panel and background"
}

# "X Y" of weston's output in sway's layout, once sway has put its window at the top left: the
# window's frame is as wide on the left, the right and the bottom, and has a title bar on top.
e2e_weston_origin() { # width height
    swaymsg -t get_tree -r | python3 -c '
import json, sys
width, height = int(sys.argv[1]), int(sys.argv[2])
def nodes(n):
    yield n
    for child in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from nodes(child)
for n in nodes(json.load(sys.stdin)):
    r = n["rect"]
    if (n.get("name") or "").startswith("Weston Compositor") and r["width"] >= width and r["x"] == r["y"] == 0:
        side = (r["width"] - width) // 2
        print(r["x"] + side, r["y"] + r["height"] - height - side)
        sys.exit(0)
sys.exit(1)' "$1" "$2"
}

# True once weston's panel (dark, along the top) and background (lighter, below) are drawn.
e2e_weston_shell_drawn() {
    e2e_weston_shot shell &&
        [ "$(convert "$E2E_WORK/shell.png" -format '%[fx:p{w/2,10}.intensity < 0.3 && p{10,h-10}.intensity > 0.3]' info:)" = 1 ]
}

# e2e_weston_shot NAME: a screenshot of weston's output in sway to $E2E_WORK/NAME.png.
e2e_weston_shot() {
    WAYLAND_DISPLAY=$E2E_SWAY_DISPLAY grim -l 1 -g "$E2E_WESTON_X,$E2E_WESTON_Y $E2E_WESTON_SIZE" "$E2E_WORK/$1.png"
}

# e2e_weston_click X Y: a left click at pixel X,Y of weston's output, through sway's pointer.
e2e_weston_click() { e2e_sway_pointer click $((E2E_WESTON_X + $1)) $((E2E_WESTON_Y + $2)); }

# e2e_sway WxH: a sway compositor with no screen, GPU, X server or input device (its headless
# back end, software rendering) and one WxH output, every window floating at its top left, and a
# pointer of the script's own (virtual_pointer.py) that e2e_sway_pointer moves and presses: to
# sway it is a mouse, so what it does reaches the window under it as a player's mouse would.
# sway will not run as root: as root it runs as nobody, in a runtime directory of its own outside
# $E2E_WORK. Its socket's path in $E2E_SWAY_DISPLAY; SWAYSOCK exported, for swaymsg.
e2e_sway() {
    local width=${1%x*} height=${1#*x} dir user=() socket
    command -v sway >/dev/null || e2e_fail "sway is not installed"
    dir=$(mktemp -d /tmp/e2e-sway.XXXXXX)
    e2e_on_cleanup "rm -rf '$dir'"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$dir"
        user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    cat >"$dir/config" <<EOF
output HEADLESS-1 mode ${width}x$height position 0 0 scale 1
xwayland disable
swaynag_command -
default_border none
default_floating_border none
focus_follows_mouse no
for_window [title=".*"] floating enable, move position 0 0
EOF
    export SWAYSOCK="$dir/ipc.sock"
    e2e_spawn env HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        "${user[@]}" sway -c "$dir/config" >"$E2E_WORK/sway.log" 2>&1
    E2E_SWAY_PID=$E2E_PID
    e2e_until 20 swaymsg -t get_outputs || e2e_fail "sway did not start: $(tail -n 5 "$E2E_WORK/sway.log")"
    for socket in "$dir"/wayland-*; do [ -S "$socket" ] && E2E_SWAY_DISPLAY=$socket; done
    [ -n "${E2E_SWAY_DISPLAY:-}" ] || e2e_fail "sway has no Wayland socket in $dir"
    # Both ends of each pipe opened read-write: neither side waits for the other to open it.
    mkfifo "$E2E_WORK/pointer.in" "$E2E_WORK/pointer.out"
    WAYLAND_DISPLAY=$E2E_SWAY_DISPLAY python3 "$E2E_DIR/virtual_pointer.py" "$width" "$height" \
        <"$E2E_WORK/pointer.in" >"$E2E_WORK/pointer.out" 2>"$E2E_WORK/pointer.log" &
    E2E_PIDS+=("$!")
    exec {E2E_POINTER_IN}<>"$E2E_WORK/pointer.in" {E2E_POINTER_OUT}<>"$E2E_WORK/pointer.out"
    e2e_sway_reply ready
}

# e2e_sway_pointer move|click X Y: the script's pointer to pixel X,Y of sway's layout (and a left
# click there); returns once sway has handled it.
e2e_sway_pointer() {
    echo "$*" >&"$E2E_POINTER_IN"
    e2e_sway_reply ok
}

e2e_sway_reply() {
    local reply
    read -r -t 10 -u "$E2E_POINTER_OUT" reply || reply="no answer within 10 s"
    [ "$reply" = "$1" ] || e2e_fail "the pointer in sway: $reply $(cat "$E2E_WORK/pointer.log")"
}

# e2e_pulse: a PulseAudio of the script's own, as a desktop user's: one null sink "e2e" (record
# what the game plays from "e2e.monitor"), suspended after 1 s without a stream, the socket in a
# runtime directory of its own. Exports PULSE_SERVER and SDL_AUDIODRIVER=pulseaudio, so
# e2e_game plays to it. Runs as root too (CI): it warns, and serves.
e2e_pulse() {
    command -v pulseaudio >/dev/null || e2e_fail "pulseaudio is not installed"
    local dir="$E2E_WORK/pulse"
    mkdir -p "$dir/run" "$dir/home"
    chmod 700 "$dir/run"
    # No display and no session bus for it: it would autolaunch a bus on the script's X server.
    e2e_spawn env -u DISPLAY HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/home/.config" \
        DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --realtime=no --high-priority=no --log-target=stderr \
        -L "module-null-sink sink_name=e2e" -L "module-suspend-on-idle timeout=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native" >"$E2E_WORK/pulse.log" 2>&1
    E2E_PULSE_PID=$E2E_PID
    export PULSE_SERVER="unix:$dir/run/native" SDL_AUDIODRIVER=pulseaudio
    e2e_until 10 pactl info || e2e_fail "PulseAudio did not start: $(tail -n 5 "$E2E_WORK/pulse.log")"
}

# --- The board of the default 1024x768 emulated screen: a 1020x700 client at scale 1, laid out
# as board/layout.cpp lays it out (the deck row at 149,94 to 872,228; under it the hint, message
# and prompt lines, 22 px each from y 248; the countdown's digits at 166,22 to 240,47).

# e2e_board_at X Y: where the client's top left is in root screenshots (e2e_shot NAME).
E2E_BOARD_X=0 E2E_BOARD_Y=0
e2e_board_at() { E2E_BOARD_X=$1 E2E_BOARD_Y=$2; }

# e2e_rect LEFT TOP RIGHT BOTTOM: a client rectangle as a geometry of root screenshots.
e2e_rect() { echo "$(($3 - $1))x$(($4 - $2))+$(($1 + E2E_BOARD_X))+$(($2 + E2E_BOARD_Y))"; }

# e2e_region NAME LEFT TOP RIGHT BOTTOM: a checksum of a client rectangle of screenshot NAME.
e2e_region() { convert "$E2E_WORK/$1.png" -crop "$(e2e_rect "$2" "$3" "$4" "$5")" +repage -depth 8 rgb:- | md5sum | cut -c1-32; }

# e2e_grab LEFT TOP RIGHT BOTTOM: a checksum of a client rectangle as the screen shows it now.
e2e_grab() { import -window root -crop "$(e2e_rect "$@")" +repage -depth 8 rgb:- | md5sum | cut -c1-32; }

# e2e_digits: a checksum of the countdown's digits as the screen shows them now.
e2e_digits() { e2e_grab 166 22 240 47; }

# e2e_ticked DIGITS: true once the countdown's digits differ from DIGITS (an e2e_digits).
e2e_ticked() { [ "$(e2e_digits)" != "$1" ]; }

# e2e_prompt: what the prompt line under the deck row asks for now, by its colour: green (the
# second pick: the wheel has stopped), purple (a wild card's value), red (the first pick of a
# hand), or none.
e2e_prompt() {
    import -window root -crop "$(e2e_rect 149 292 872 314)" +repage -depth 8 -format %c histogram:info:- |
        awk '/#8E008E/ { p += $1 } /#008000/ { g += $1 } /#C00000/ { r += $1 }
             END { print (p > 20 ? "purple" : g > 20 ? "green" : r > 20 ? "red" : "none") }'
}

# e2e_pick CLICK X Y WANT NAME: a pick, made by the script's function CLICK at client point X,Y,
# once the countdown has ticked since the last pick's end (the game refuses a click within a
# tick of a pick). Once the game has handled it (its event loop answers: the wheel's spin is
# over) the prompt line must show WANT, green after a first pick, red after a second; a wild
# card's value is chosen on the way (box 3 of the strip), all within 20 s. Screenshot NAME
# (none when NAME is "", unless the pick fails) shows the end. $E2E_PICKED_MS: when the click that started the wheel was made (the card's, or the
# wild value's). $E2E_ON_POLL, when set, is run while the game is busy, every few tenths of a
# second.
E2E_DIGITS=""
e2e_pick() {
    local click=$1 x=$2 y=$3 want=$4 name=$5 end prompt=none
    if [ -n "$E2E_DIGITS" ]; then e2e_wait 5 e2e_ticked "$E2E_DIGITS" || e2e_fail "the countdown did not tick after the last pick"; fi
    end=$(($(e2e_now_ms) + 20000))
    "$click" "$x" "$y"
    E2E_PICKED_MS=$(e2e_now_ms)
    while :; do
        # Asked every few tenths of a second when there is something to do meanwhile.
        if [ -n "${E2E_ON_POLL:-}" ]; then "$E2E_ON_POLL"; fi
        if e2e_idle "$([ -n "${E2E_ON_POLL:-}" ] && echo 0.3 || echo $(((end - $(e2e_now_ms)) / 1000 + 1)))"; then
            E2E_DIGITS=$(e2e_digits)
            prompt=$(e2e_prompt)
            if [ "$prompt" = "$want" ]; then
                if [ -n "$name" ]; then e2e_shot "$name"; fi
                return 0
            fi
            if [ "$prompt" = purple ]; then
                echo "  a wild card: choosing its value"
                e2e_wait 5 e2e_ticked "$E2E_DIGITS" || e2e_fail "the countdown did not tick after the wild card"
                "$click" $((168 + 2 * 38 + 10)) 245
                E2E_PICKED_MS=$(e2e_now_ms)
                continue
            fi
        fi
        if [ "$(e2e_now_ms)" -ge "$end" ]; then
            e2e_shot "${name:-pick}"
            e2e_fail "the prompt line shows $prompt, not $want, 20 s after the pick (${name:-pick}.png)"
        fi
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the program ended during a pick"
    done
}

# e2e_atspi: a desktop session's accessibility for the game and a screen reader: a session bus of
# the script's own (in a runtime folder and home of its own) and on it the accessibility bus,
# started on demand as a desktop starts it (at-spi2-core's launcher, which names the bus on the X
# root window, where Qt finds it). After e2e_xvfb. Exports DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR, HOME and the XDG folders; the bus, the launcher and what they started are
# ended at exit.
e2e_atspi() {
    command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is not installed"
    [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || e2e_fail "at-spi2-core is not installed"
    export XDG_RUNTIME_DIR="$E2E_WORK/run" HOME="$E2E_WORK/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
    e2e_spawn dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus"
    E2E_BUS_PID=$E2E_PID
    e2e_on_cleanup "e2e_end_descendants $E2E_BUS_PID"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    e2e_until 10 test -S "$XDG_RUNTIME_DIR/bus" || e2e_fail "the session bus did not start"
    e2e_until 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
        e2e_fail "the accessibility bus did not start"
}

# e2e_screen_reader_on: the session's setting a screen reader turns on as it starts (Orca does);
# Qt 6.4 reads it once, when a program starts, so set it before the game.
e2e_screen_reader_on() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
        e2e_fail "the accessibility bus took no screen reader setting"
}

# e2e_board SECONDS EXPRESSION: waits until the board, as a screen reader reads it off the
# accessibility bus (atspi_board.py), shows EXPRESSION; the board last read is left in
# $E2E_WORK/board.txt.
e2e_board() {
    "$E2E_PYTHON" "$E2E_HERE/atspi_board.py" wait "$1" "$2" >"$E2E_WORK/board.txt" 2>&1 ||
        e2e_fail "the board does not show $2 within $1 s: $(cat "$E2E_WORK/board.txt")"
}
# e2e_board_value NAME: the text of a part of the board last read.
e2e_board_value() { sed -n "s/^  [a-z ]* *'$1' *text='\([^']*\)'.*/\1/p" "$E2E_WORK/board.txt" | head -n1; }

# e2e_end_descendants PID: ends what PID started and they started in turn (not PID), last first.
e2e_end_descendants() {
    local pids=() queue=("$1") pid child i
    while [ ${#queue[@]} -gt 0 ]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
            pids+=("$child")
            queue+=("$child")
        done
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
}
