#!/usr/bin/env bash
# Why each test of the last ctest run was skipped. A test skips itself by leaving with status 77
# (ctest's SKIP_RETURN_CODE for the end-to-end tests) after one last line of output,
# "skipped (WHY): WHAT"; ctest lists it as skipped but keeps the reason only in its log, which this
# reads, printing one line per skipped test:
#
#     skipped: e2e.cups_print_test: needs root: printing through cups-pdf, ...
#
# Usage: tests/skipped_summary.sh [BUILD_DIR]    (build when not given)
# Prints nothing when no test skipped itself; exits 2 when the build folder has no log of a run.
set -euo pipefail
log=${1:-build}/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "skipped_summary.sh: no $log: run ctest in ${1:-build} first" >&2; exit 2; }
awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3 }
    /^Output:$/ { output = 1; last = ""; getline; next }
    output && /^<end of output>$/ {
        output = 0
        if (match(last, /^skipped \([^)]*\): /)) {
            why = substr(last, 10, RLENGTH - 12)
            print "skipped: " name ": " why ": " substr(last, RLENGTH + 1)
        }
        next
    }
    output { last = $0 }
' "$log"
