#!/usr/bin/env bash
# Runs the test suite and checks that it leaves the build folder as it
# was: every test writes only into a temporary folder of its own, so the run
# adds, changes and removes nothing in the build folder outside ctest's own
# "Testing" folder. A file written and removed again during the run changes
# its folder's time, so that is seen too.
#
#   scripts/check-build-tree.sh [BUILD_DIR [CTEST ARGUMENTS...]]
#
# Ends with ctest's status when the build folder is as it was; otherwise
# lists what changed and ends with status 1.
set -euo pipefail
BUILD_DIR=${1:-build}
shift || true
[ -f "$BUILD_DIR/CTestTestfile.cmake" ] || { echo "$BUILD_DIR holds no tests: build first" >&2; exit 2; }

# One line per file, folder and link below the build folder: type, size,
# modification time, inode and path. The build folder's own time is left
# out (ctest makes "Testing" in it).
snapshot() {
    (cd "$BUILD_DIR" && find . -mindepth 1 -path ./Testing -prune -o -printf '%y %s %T@ %i %p\n') | sort -k5
}
before=$(mktemp)
after=$(mktemp)
trap 'rm -f "$before" "$after"' EXIT
snapshot >"$before"
status=0
ctest --test-dir "$BUILD_DIR" "$@" || status=$?
snapshot >"$after"
if ! cmp -s "$before" "$after"; then
    echo "The test run changed the build folder $BUILD_DIR (< before, > after):"
    diff "$before" "$after" | grep '^[<>]' || true
    exit 1
fi
echo "The build folder $BUILD_DIR is as it was before the test run."
exit "$status"
