#!/usr/bin/env bash
# The test tools of `make test`, in the order its lanes need them (scripts/install-deps.sh's sets):
#   scripts/install-test-tools.sh DIR all   the tools lane: test-e2e (what the end-to-end tests
#                                           and the sanitizer builds' tests run), then test-web
#                                           (emscripten, Node.js), then test (the browsers)
#   scripts/install-test-tools.sh DIR SET   a lane before its first use of SET: returns once SET
#                                           is installed, installing it when nobody else is
# One lock file in DIR for each set. The tools lane holds the later sets' locks from its start,
# so that a lane waiting for one of them waits for the tools lane rather than starting apt
# beside it, and lets each go as soon as its set is in. The sets after the first are installed
# at a low priority (nice 10, as the browser edition's build): the end-to-end tests, which time
# the real program, may be running beside them.
set -euo pipefail
dir=$1 what=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$dir"

lock() { echo "$dir/.deps-$1.lock"; }
ready() {
    case $1 in
        test-e2e) echo "the end-to-end tests' tools are installed" ;;
        test-web) echo "the browser edition's tools are installed" ;;
        test) echo "the test tools are installed" ;;
    esac
}
priority() { [ "$1" = test-e2e ] || echo "nice -n 10"; }

case $what in
all)
    exec 7>"$(lock test-web)" 8>"$(lock test)"
    flock 7
    flock 8
    # (apt and what it starts do not get the descriptors of the locks held here)
    flock "$(lock test-e2e)" "$here/install-deps.sh" test-e2e 7>&- 8>&-
    ready test-e2e
    nice -n 10 "$here/install-deps.sh" test-web 7>&- 8>&-
    flock -u 7
    ready test-web
    nice -n 10 "$here/install-deps.sh" test 7>&- 8>&-
    flock -u 8
    ready test
    ;;
test-e2e | test-web | test)
    # shellcheck disable=SC2046
    flock "$(lock "$what")" $(priority "$what") "$here/install-deps.sh" "$what"
    ready "$what"
    ;;
*)
    echo "usage: $0 DIR all|test-e2e|test-web|test" >&2
    exit 2
    ;;
esac
