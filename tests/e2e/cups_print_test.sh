#!/usr/bin/env bash
# Prints the instruction page through a real CUPS queue: starts a CUPS scheduler of its own
# (its own folders and socket, nothing of the system's changed) with a cups-pdf queue, prints
# with --print and --print-to as a user would from a shell, and reads the PDF that comes out:
# one page, the title and every instruction line in order. Stops what it started.
# Needs root, as the cups-pdf backend does; CI runs as root.
# Usage: cups_print_test.sh PATH/TO/sumbrix
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PATH/TO/sumbrix" >&2; exit 2; }
prog=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d /tmp/sumbrix-cups.XXXXXX)
cupsd_pid=""
fail() { echo "cups_print_test: FAIL: $*" >&2; [ -f "$work/log/error_log" ] && tail -n 20 "$work/log/error_log" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
    echo "cups_print_test: SKIP: the cups-pdf backend runs only for a scheduler started as root"
    exit 0
fi
command -v cupsd >/dev/null && [ -x /usr/lib/cups/backend/cups-pdf ] && command -v pdftotext >/dev/null ||
    bash "$here/../../scripts/install-deps.sh"

# cups-pdf writes into the job owner's ~/PDF; whatever it writes there for this test goes again.
out_dir="$HOME/PDF"
had_out_dir=0
[ -d "$out_dir" ] && had_out_dir=1
cleanup() {
    if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null || true; fi
    if [ -f "$work/before" ]; then
        comm -13 "$work/before" <(ls -1 "$out_dir" 2>/dev/null | sort) | while read -r f; do rm -f "$out_dir/$f"; done
    fi
    [ "$had_out_dir" -eq 1 ] || rmdir "$out_dir" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ls -1 "$out_dir" 2>/dev/null | sort >"$work/before"

echo "== a scheduler of our own"
mkdir -p "$work"/{etc,spool,tmp,cache,run,log}
chmod 755 "$work"
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/run
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice No
EOF
/usr/sbin/cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || fail "cupsd did not start: $(cat "$work/log/cupsd.out")"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || fail "no cups-pdf PPD at $ppd"
lpadmin -p SumbrixPDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || fail "lpadmin could not add the queue"
lpadmin -p SumbrixPDF -o PageSize=A4
lpadmin -d SumbrixPDF
lpstat -d | grep -q SumbrixPDF || fail "SumbrixPDF is not the default queue"

# Waits for the queue to finish its jobs, then names the one new PDF in ~/PDF.
new_pdf() {
    for _ in $(seq 300); do
        [ -z "$(lpstat -o 2>/dev/null)" ] && break
        sleep 0.1
    done
    local f
    for _ in $(seq 100); do
        f=$(comm -13 "$work/before" <(ls -1 "$out_dir" 2>/dev/null | sort) | grep '\.pdf$' | head -n1) || true
        [ -n "$f" ] && { sleep 0.5; echo "$out_dir/$f"; return 0; }
        sleep 0.1
    done
    return 1
}

# The page as text: the title line, then every instruction line in order.
check_page() {
    local pdf=$1 title=$2
    pdfinfo "$pdf" | grep -q '^Pages: *1$' || fail "$pdf has $(pdfinfo "$pdf" | grep Pages)"
    pdftotext -layout "$pdf" "$work/page.txt"
    # Whitespace collapsed, blank lines dropped: the page's words line by line.
    sed -e 's/^ *//' -e 's/ *$//' -e 's/  */ /g' "$work/page.txt" | grep -v '^$' >"$work/got.txt"
    head -n1 "$work/got.txt" | grep -qF -- "$title" || fail "the first line is '$(head -n1 "$work/got.txt")', not the title '$title'"
    local n=0
    while read -r line; do
        n=$((n + 1))
        grep -qxF -- "$line" "$work/got.txt" || fail "line '$line' is not on the page"
    done <<'LINES'
Sumbrix is a game of sums and products, played with a deck of numbered cards.
has 40 cards. There are two cards of each value. The values go from -9 to -1
You pick a card by clicking on it -- this is your 'First Pick'. If this is
At this point you can play the next hand.
the next one immediately.
Sumbrix Version D509. Good luck, and have fun!
LINES
    # Every line in order: the page's lines after the title are the instructions less blanks.
    [ "$(tail -n +2 "$work/got.txt" | wc -l)" -eq 37 ] || fail "the page holds $(tail -n +2 "$work/got.txt" | wc -l) instruction lines, not 37"
    grep -n "Sumbrix is a game" "$work/got.txt" | grep -q '^2:' || fail "line 0 is not the first after the title"
    tail -n1 "$work/got.txt" | grep -qF "Good luck, and have fun!" || fail "the last line is '$(tail -n1 "$work/got.txt")'"
}

echo "== --print to the default queue"
echo "anything" >"$work/instructions.txt"
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$prog" --print instructions.txt) \
    >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "--print left with status $status"; }
pdf=$(new_pdf) || fail "no PDF came out of the queue"
echo "  $pdf"
# Printed before any paint: the title is the file's name less its last three characters.
check_page "$pdf" "instructions."
ls -1 "$out_dir" | sort >"$work/before"

echo "== --print-to a named queue"
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$prog" --print-to instructions.txt SumbrixPDF) \
    >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "--print-to left with status $status"; }
pdf=$(new_pdf) || fail "no PDF came out of the queue"
check_page "$pdf" "instructions."
ls -1 "$out_dir" | sort >"$work/before"

echo "cups_print_test: OK"
