#!/usr/bin/env bash
# The README's two commands on an empty Debian 12 machine, as a newcomer runs them: a minimal
# root made by mmdebstrap from this machine's own apt sources (git, make and sudo in it, nothing
# else; the machine's own extra certificate authorities beside Debian's), a user who is not root and has passwordless sudo, the committed tree cloned into the
# user's home. Two roots, one after the other:
#   gtest  GoogleTest and GoogleMock installed first (and no stb_truetype): `make run` installs,
#          builds and shows the board, which is checked on a screenshot; then File > Exit.
#   fresh  nothing more: `make test` to its end, every lane (timed: the phase table is printed at
#          the end), then `make run` shows the board again from the build `make test` left.
# The game shows on an X server of this script's, outside the root: an X server inside it would
# bring the X libraries that `make run` must install by itself. The root's processes run in a
# mount and PID namespace of their own (unshare), chrooted: its /proc, /sys, /dev and /run are
# mounted only inside that namespace, and when a command ends, all it left running ends with it.
#
# Usage: tests/fresh/check_fresh.sh [--keep]     (as root, or through sudo; `make check-fresh`)
#   --keep                    leaves the roots and logs in the work folder
#   SUMBRIX_FRESH_DIR=DIR     the work folder (/var/tmp/sumbrix-fresh unless given); emptied first
# Exits 0 when both roots passed, 1 on a failure, 77 when this machine cannot make a root.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(cd "$here/../.." && pwd)
keep=0
[ "${1:-}" = --keep ] && keep=1

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "check-fresh: skipped (needs root or sudo): making a root with mmdebstrap"; exit 77; }
    exec sudo --preserve-env=SUMBRIX_FRESH_DIR "$0" "$@"
fi

work=${SUMBRIX_FRESH_DIR:-/var/tmp/sumbrix-fresh}
user=newcomer
suite=bookworm
# Bounds of each step, in seconds: a step that hangs fails the check instead of the CI run.
LIMIT_ROOT=900 LIMIT_RUN=1800 LIMIT_BOARD=1800 LIMIT_TEST=3600 LIMIT_EXIT=60
start_s=$EPOCHREALTIME
xvfb_pid=""

say() { printf '%s check-fresh: %s\n' "$(elapsed)" "$*"; }
elapsed() { awk -v a="$start_s" -v b="$EPOCHREALTIME" 'BEGIN { printf "%7.1f", b - a }'; }
fail() { say "FAIL: $*" >&2; exit 1; }

# Each line of a step's output, with the seconds since the check began, to the terminal and to
# the step's log.
stamp() {
    local line
    while IFS= read -r line; do printf '%s %s\n' "$(elapsed)" "$line"; done | tee -a "$1"
}

# Ends every process whose root is under the work folder (a step cut off by its bound leaves
# none, but an earlier run that was killed may have), then removes the work folder. The mounts
# of a root live only in its namespace, so nothing of this machine is mounted under it; rm does
# not cross into another file system all the same.
clear_work() {
    local p r
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        case "$r" in "$work"/*) kill -9 "${p#/proc/}" 2>/dev/null || true ;; esac
    done
    if grep -q " $work/" /proc/self/mountinfo; then
        say "something is mounted under $work: left as it is" >&2
        return 1
    fi
    rm -rf --one-file-system "$work"
}

finish() {
    local status=$?
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
    if [ $keep -eq 1 ]; then
        say "the roots and logs are kept in $work"
    else
        clear_work || true
    fi
    exit $status
}

# in_root ROOT SECONDS CMD...: CMD as root inside ROOT, in a mount and PID namespace of its own
# with /proc, /sys, /dev and a fresh /run, ended with all it started after SECONDS. Bash is the
# namespace's first process: it reaps what daemons leave behind (a test that waits for a process
# to go must not see a zombie), and when it leaves, the kernel ends everything still in there.
in_root() {
    local root=$1 limit=$2
    shift 2
    timeout --kill-after=20 "$limit" unshare --mount --pid --fork --kill-child --propagation private \
        bash -c '
            root=$1; shift
            mount -t proc proc "$root/proc"
            mount --rbind /sys "$root/sys"
            mount --rbind /dev "$root/dev"
            mount -t tmpfs -o mode=0755 tmpfs "$root/run"
            mkdir -p "$root/run/lock" && chmod 1777 "$root/run/lock"
            chroot "$root" "$@" &
            wait $!' in_root "$root" "$@"
}

# as_user ROOT SECONDS COMMAND: the newcomer's login shell runs COMMAND in the clone.
as_user() {
    local root=$1 limit=$2
    in_root "$root" "$limit" /usr/sbin/runuser -l "$user" -c "cd ~/sumbrix && $3"
}

# Host tools: mmdebstrap makes the roots; Xvfb, xdotool, xprop and ImageMagick show and check
# the board. Installed the way scripts/install-deps.sh installs.
host_tools() {
    local p missing=()
    for p in mmdebstrap xvfb xdotool x11-utils imagemagick python3; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing on this machine: ${missing[*]}"
    env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            -o DPkg::Lock::Timeout=300 "${missing[@]}" >/dev/null ||
        { echo "check-fresh: skipped (apt-get cannot install ${missing[*]} here): making a root needs mmdebstrap"; exit 77; }
}

# This machine's apt sources, the files as they are: mmdebstrap writes them into the root, so
# the root's apt reaches the archive this machine reaches.
apt_sources() {
    local f
    if grep -qsv '^[[:space:]]*\(#\|$\)' /etc/apt/sources.list; then echo /etc/apt/sources.list; fi
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && echo "$f"
    done
}

# make_root NAME [PACKAGE...]: the minimal root unpacked to $work/NAME, PACKAGEs installed in it
# as root, the newcomer added with passwordless sudo, the committed tree cloned to its home.
make_root() {
    local name=$1 root=$work/$1
    shift
    mkdir "$root"
    tar -xf "$work/base.tar" -C "$root"
    # The machine's name resolves, as the Debian installer leaves it (sudo looks it up).
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(cat "$root/etc/hostname")" >"$root/etc/hosts"
    # The certificate authorities this machine adds to Debian's own (a network that inspects TLS
    # needs its own): the root trusts what this machine trusts, as it reaches the archive this
    # machine reaches. The ca-certificates package puts them in the root's bundle when `make test`
    # installs it (for npm and the browsers), or now when the root has it already.
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
        if [ -x "$root/usr/sbin/update-ca-certificates" ]; then
            in_root "$root" 120 update-ca-certificates >/dev/null
        fi
    fi
    if [ $# -gt 0 ]; then
        say "$name: installing $* as root, before the newcomer's commands"
        in_root "$root" "$LIMIT_ROOT" env DEBIAN_FRONTEND=noninteractive sh -c \
            'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@" >/dev/null' sh "$@" ||
            fail "$name: could not install $*"
    fi
    in_root "$root" 60 useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 0440 "$root/etc/sudoers.d/$user"
    git clone -q --no-checkout "$src" "$root/home/$user/sumbrix"
    git -C "$root/home/$user/sumbrix" -c advice.detachedHead=false checkout -q "$commit"
    in_root "$root" 60 chown -R "$user:$user" "/home/$user/sumbrix"
}

# An X server outside the roots, for the board: a root's programs reach it through its abstract
# socket, as the roots share this machine's network.
start_x() {
    local file=$work/xvfb.display
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$file" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    [ -s "$file" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    display=":$(head -n1 "$file")"
}

# The board on screen: the game's window, painted, with the card backs' red and the panels' blue
# over large areas (the browser tests tell the board by the same colours).
board_shown() {
    local wid shot=$1
    wid=$(DISPLAY=$display xdotool search --onlyvisible --name Sumbrix 2>/dev/null | head -n1)
    [ -n "$wid" ] || return 1
    DISPLAY=$display import -window root "$shot.ppm" 2>/dev/null || return 1
    python3 "$here/board_colours.py" "$shot.ppm" >"$shot.counts" || return 1
}

# run_until_board NAME: the newcomer's `make run` in root NAME, in the background, until the
# board is on the X server; a screenshot of it checked, then File > Exit, and `make run` must
# leave with status 0.
run_until_board() {
    local name=$1 root=$work/$1 log=$work/$1.run.log run_pid shot=$work/$1.board wid deadline
    say "$name: make run (as $user, DISPLAY=$display)"
    { st=0; as_user "$root" "$LIMIT_RUN" "DISPLAY=$display make run" 2>&1 || st=$?; echo $st >"$log.status"; } | stamp "$log" &
    run_pid=$!
    deadline=$((SECONDS + LIMIT_BOARD))
    until board_shown "$shot"; do
        kill -0 "$run_pid" 2>/dev/null || fail "$name: make run ended (status $(cat "$log.status")) before the board was shown"
        [ $SECONDS -lt $deadline ] || fail "$name: no board within $LIMIT_BOARD s"
        sleep 2
    done
    convert "$shot.ppm" "$shot.png"
    say "$name: the board is shown ($(cat "$shot.counts")): $shot.png"
    wid=$(DISPLAY=$display xdotool search --onlyvisible --name Sumbrix | head -n1)
    DISPLAY=$display xdotool windowfocus --sync "$wid" 2>/dev/null || true
    DISPLAY=$display xdotool key --clearmodifiers alt+f x
    deadline=$((SECONDS + LIMIT_EXIT))
    while kill -0 "$run_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "$name: the game did not end within $LIMIT_EXIT s of File > Exit"
        sleep 0.5
    done
    wait "$run_pid" || true
    [ "$(cat "$log.status")" = 0 ] || fail "$name: make run left with status $(cat "$log.status") after File > Exit"
    say "$name: File > Exit ended the game; make run left with status 0"
}

host_tools
commit=$(git -C "$src" rev-parse HEAD)
[ -z "$(git -C "$src" status --porcelain --untracked-files=no)" ] ||
    say "the work tree has uncommitted changes: the roots get the committed tree at $commit"
if [ -e "$work" ]; then clear_work || fail "could not clear $work"; fi
mkdir -p "$work"
trap finish EXIT
trap 'exit 130' INT TERM

mapfile -t sources < <(apt_sources)
[ ${#sources[@]} -gt 0 ] || { echo "check-fresh: skipped (no apt sources on this machine): mmdebstrap needs them"; exit 77; }
say "a minimal $suite root (git, make, sudo) from ${sources[*]}"
timeout "$LIMIT_ROOT" mmdebstrap --mode=root --variant=apt --include=git,make,sudo \
    "$suite" "$work/base.tar" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1 ||
    { tail -n 20 "$work/mmdebstrap.log"; fail "mmdebstrap could not make the root"; }
say "root made ($(du -m "$work/base.tar" | cut -f1) MB)"
start_x

# GoogleTest installed, stb_truetype not: the player's command must not need a test package.
make_root gtest libgtest-dev libgmock-dev
run_until_board gtest
rm -rf --one-file-system "${work:?}/gtest"

# The newcomer's whole path: `make test` on the empty root, then `make run`.
make_root fresh
# The machine's load beside the run, which the phase table's times depend on.
say "fresh: make test (as $user); load average $(cut -d' ' -f1-3 /proc/loadavg)"
test_start=$EPOCHREALTIME
{
    st=0
    echo "check-fresh: make test begins"
    as_user "$work/fresh" "$LIMIT_TEST" "make test" 2>&1 || st=$?
    echo $st >"$work/fresh.test.status"
} |
    stamp "$work/fresh.test.log"
st=$(cat "$work/fresh.test.status")
test_s=$(awk -v a="$test_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
say "fresh: make test left with status $st after $test_s s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$here/phases.py" "$work/fresh.test.log" "$work/fresh" || true
# A failed `make test` fails the check, after `make run` has been tried all the same.
[ $st -eq 0 ] || say "fresh: make test FAILED (log: $work/fresh.test.log); make run is checked all the same"
# The newcomer, with passwordless sudo, runs every test: a skipped one fails the check.
if grep -q ' (Skipped)$' "$work/fresh.test.log"; then
    say "fresh: tests skipped for the newcomer:"
    grep ' (Skipped)$\|^ *[0-9.]* skipped: ' "$work/fresh.test.log"
    st=1
fi
run_until_board fresh
[ $st -eq 0 ] || fail "fresh: make test failed (log: $work/fresh.test.log)"
say "passed: both roots, the README's commands as $user"
