#!/usr/bin/env bash
# Prints the instruction page through a real CUPS queue: starts a CUPS scheduler of its own
# (its own folders and socket, nothing of the system's changed) with a cups-pdf queue, prints
# with --print and --print-to as a user would from a shell, and checks the job the program handed
# over (one page named after the document: the title and every instruction line in order, read
# back from the spool) and the PDF that came out of the queue (one A4 page, laid out the same).
# Stops what it started and removes what it printed.
# Needs root, as the cups-pdf backend does (through passwordless sudo for a user); CI runs as root.
# Usage: cups_print_test.sh PATH/TO/sumbrix
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PATH/TO/sumbrix" >&2; exit 2; }
prog=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
if [ "$(id -u)" -ne 0 ]; then
    # A user with passwordless sudo (a newcomer's `make test`) runs it as root, as CI does.
    if sudo -n true 2>/dev/null; then exec sudo -n bash "$0" "$@"; fi
    # 77: ctest's SKIP_RETURN_CODE for the end-to-end tests.
    echo "skipped (needs root or passwordless sudo): printing through cups-pdf, whose backend runs only for a scheduler started as root"
    exit 77
fi
work=$(mktemp -d /tmp/sumbrix-cups.XXXXXX)
cupsd_pid=""
fail() { echo "cups_print_test: FAIL: $*" >&2; [ -f "$work/log/error_log" ] && tail -n 20 "$work/log/error_log" >&2; exit 1; }
command -v cupsd >/dev/null && [ -x /usr/lib/cups/backend/cups-pdf ] && command -v pdftotext >/dev/null ||
    bash "$here/../../scripts/install-deps.sh" test-e2e
# cups-pdf writes into the job owner's ~/PDF and its own spool folder, whichever scheduler runs
# it: a run from another checkout on this machine waits for this one.
lock=/tmp/sumbrix-cups-pdf.lock
[ -e "$lock" ] || (umask 022 && : >>"$lock")
exec 9<"$lock"
flock -w 600 9 || { rm -rf "$work"; fail "another print test has held $lock for 10 minutes"; }

# cups-pdf writes into the job owner's ~/PDF; whatever it writes there for this test goes again.
out_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
had_out_dir=0
[ -d "$out_dir" ] && had_out_dir=1
# The files in ~/PDF, sorted (none when it does not exist).
listing() { { ls -1 "$out_dir" 2>/dev/null || true; } | sort; }
cleanup() {
    if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null || true; fi
    if [ -f "$work/original" ]; then
        comm -13 "$work/original" <(listing) | while read -r f; do rm -f "$out_dir/$f"; done
    fi
    [ "$had_out_dir" -eq 1 ] || rmdir "$out_dir" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
listing >"$work/original"
cp "$work/original" "$work/before"

echo "== a scheduler of our own"
mkdir -p "$work"/{etc,spool,tmp,cache,run,log}
chmod 755 "$work"
chmod 1777 "$work/tmp"   # the filters run as lp
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
# The document of each job stays in the spool, to be read back.
PreserveJobFiles Yes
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
# A scheduler that has just started may still refuse a request while it settles (its first
# reload): the queue is asked for again, for 10 s at most, and the last refusal is reported.
added=0
for _ in $(seq 50); do
    if lpadmin -p SumbrixPDF -E -v cups-pdf:/ -P "$ppd" 2>"$work/lpadmin.err"; then added=1; break; fi
    sleep 0.2
done
[ "$added" -eq 1 ] || fail "lpadmin could not add the queue: $(cat "$work/lpadmin.err")"
lpadmin -p SumbrixPDF -o PageSize=A4
lpadmin -d SumbrixPDF
lpstat -d | grep -q SumbrixPDF || fail "SumbrixPDF is not the default queue"

# Waits (30 s at most) for the queue to have finished its jobs: cups-pdf has written its PDF to
# ~/PDF by then, whole. Names the one new PDF there.
new_pdf() {
    local end=$((SECONDS + 30)) f
    until [ -z "$(lpstat -o 2>/dev/null)" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "the queue still holds a job after 30 s: $(lpstat -o)"
        sleep 0.1
    done
    f=$(comm -13 "$work/before" <(listing) | grep '\.pdf$' | head -n1) || true
    [ -n "$f" ] || return 1
    echo "$out_dir/$f"
}

# The job as the program handed it to the queue (kept in the spool): one page, named after the
# document, holding the title line and then every instruction line in order.
check_job() {
    local doc=$1 title=$2
    pdfinfo "$doc" | grep -q '^Pages: *1$' || fail "the job has $(pdfinfo "$doc" | grep Pages)"
    pdfinfo "$doc" | grep -q "^Title: *instructions.txt$" || fail "the job is named '$(pdfinfo "$doc" | grep Title)'"
    pdftotext -layout "$doc" "$work/page.txt"
    # Whitespace collapsed, blank lines dropped: the page's words line by line.
    tr -d '\f' <"$work/page.txt" | sed -e 's/^ *//' -e 's/ *$//' -e 's/  */ /g' | grep -v '^$' >"$work/got.txt"
    [ "$(head -n1 "$work/got.txt")" = "$title" ] || fail "the first line is '$(head -n1 "$work/got.txt")', not the title '$title'"
    [ "$(tail -n +2 "$work/got.txt" | wc -l)" -eq 37 ] ||
        fail "the page holds $(tail -n +2 "$work/got.txt" | wc -l) instruction lines, not the 37 that are not blank"
    local n=1
    while read -r line; do
        n=$((n + 1))
        [ "$(sed -n "${n}p" "$work/got.txt")" = "$line" ] || fail "line $n is '$(sed -n "${n}p" "$work/got.txt")', not '$line'"
    done <<'LINES'
Sumbrix is a game of sums and products, played with a deck of numbered cards.
Your aim is to build the highest score you can before the time is up. The deck
has 40 cards. There are two cards of each value. The values go from -9 to -1
LINES
    tail -n1 "$work/got.txt" | grep -qxF "Sumbrix Version D509. Good luck, and have fun!" ||
        fail "the last line is '$(tail -n1 "$work/got.txt")'"
}

# How many rows of text a page image holds: runs of rows with ink in them.
text_rows() {
    convert "$1" -threshold 60% -negate -resize "1x$(identify -format %h "$1")!" -threshold 0 txt:- |
        awk 'NR > 1 { ink = ($0 ~ /gray\(255\)|#FFFFFF/); if (ink && !before) n++; before = ink } END { print n + 0 }'
}

# What came out of the queue: one A4 page laid out as the job's. (Its text cannot be read back:
# the queue's PostScript step turns the fonts into pictures.) Compared at 40 dpi: the box the
# ink fills, and the rows of text, title and 37 lines.
check_output() {
    local out=$1 doc=$2
    pdfinfo "$out" 2>/dev/null | grep -q '^Pages: *1$' || fail "$out has $(pdfinfo "$out" 2>/dev/null | grep Pages)"
    pdfinfo "$out" 2>/dev/null | grep -q '^Page size: *595\(\.[0-9]*\)\? x 842' || fail "$out is not A4: $(pdfinfo "$out" | grep 'Page size')"
    pdftoppm -q -r 40 -gray -singlefile "$doc" "$work/job"
    pdftoppm -q -r 40 -gray -singlefile "$out" "$work/out"
    local want got
    want=$(convert "$work/job.pgm" -fuzz 50% -format '%@' info:)
    got=$(convert "$work/out.pgm" -fuzz 50% -format '%@' info:)
    echo "  ink at $got, rows of text: $(text_rows "$work/out.pgm")"
    [ "$got" = "$want" ] || fail "the page that came out has its ink at $got, the job at $want"
    [ "$(text_rows "$work/job.pgm")" -eq 38 ] || fail "the job's page has $(text_rows "$work/job.pgm") rows of text"
    [ "$(text_rows "$work/out.pgm")" -eq 38 ] || fail "the page that came out has $(text_rows "$work/out.pgm") rows of text"
}

# The document of the queue's latest job.
job_document() { ls -1t "$work"/spool/d*-001 2>/dev/null | head -n1; }

echo "== --print to the default queue"
echo "anything" >"$work/instructions.txt"
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$prog" --print instructions.txt) \
    >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "--print left with status $status"; }
pdf=$(new_pdf) || fail "no PDF came out of the queue"
echo "  $pdf"
# Printed before any paint: the title is the file's name less its last three characters.
check_job "$(job_document)" "instructions."
check_output "$pdf" "$(job_document)"
listing >"$work/before"

echo "== --print-to a named queue"
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$prog" --print-to instructions.txt SumbrixPDF) \
    >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log" >&2; fail "--print-to left with status $status"; }
pdf=$(new_pdf) || fail "no PDF came out of the queue"
echo "  $pdf"
check_job "$(job_document)" "instructions."
check_output "$pdf" "$(job_document)"
listing >"$work/before"

echo "cups_print_test: OK"
