#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its
# seed corpus. FUZZ_SECONDS sets how long each runs (default 20). The Qt
# pieces are configured too: some targets fuzz the widget side of designed
# windows and rich text in a text document (only what the targets need is
# built).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f tests/fuzz/CMakeLists.txt ] || exit 0
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_FUZZ=ON -DORVANE_BUILD_GUI=ON \
  -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_DIR" -j "$(nproc)" --target fuzz_targets

targets=()
for target in "$FUZZ_DIR"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")  # not the build's own folders
done
[ "${#targets[@]}" -gt 0 ] || exit 0

# The targets run side by side, at most as many at a time as the machine
# has processors, together within half of its memory: each one's share is
# its memory limit (at most 2 GB, libFuzzer's own default). Fewer run at a
# time where a share would be smaller than a target needs.
kMaxMb=2048
kLeastMb=512
half_mb=$(awk '/^MemTotal:/ { print int($2 / 1024 / 2) }' /proc/meminfo)
parallel=$(nproc)
[ "$parallel" -le "${#targets[@]}" ] || parallel=${#targets[@]}
while [ "$parallel" -gt 1 ] && [ $((half_mb / parallel)) -lt "$kLeastMb" ]; do
  parallel=$((parallel - 1))
done
limit_mb=$((half_mb / parallel))
[ "$limit_mb" -le "$kMaxMb" ] || limit_mb=$kMaxMb
echo "fuzz: ${#targets[@]} targets, $parallel at a time, ${limit_mb} MB each, ${FUZZ_SECONDS:-20} s each"

# The run's own folder, in memory where the machine has that: each target's
# corpus, output and temporary folder, all removed at the end (also what a
# target that crashed could not remove itself).
memory=/dev/shm
[ -d "$memory" ] && [ -w "$memory" ] || memory=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$memory" orvane-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The input that made a target fail (crash-*, oom-*, timeout-*) is kept in
# the fuzz build folder, not in the source tree.
artifacts="$FUZZ_DIR/artifacts/"
mkdir -p "$artifacts"
# Runs one target; its output goes to NAME.log, its exit status to NAME.status.
run_target() {
  local target=$1 name seeds status=0
  name=$(basename "$target")
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  mkdir -p "$work/$name" "$work/$name.tmp"
  TMPDIR="$work/$name.tmp" \
    "$target" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb="$limit_mb" -malloc_limit_mb="$limit_mb" \
    -print_final_stats=0 -artifact_prefix="$artifacts" "$work/$name" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} >"$work/$name.log" 2>&1 ||
    status=$?
  echo "$status" >"$work/$name.status"
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$target" &
done
wait

# Each target's last lines, in order; a failure names its target.
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  status=$(cat "$work/$name.status" 2>/dev/null || echo "none")
  echo "== $name"
  tail -n 3 "$work/$name.log"
  if grep -q "libFuzzer: out-of-memory" "$work/$name.log"; then
    echo "$name failed: it ended at its memory limit of $limit_mb MB"
    failed=1
  elif [ "$status" != 0 ]; then
    echo "$name failed (status $status)"
    failed=1
  fi
done
exit "$failed"
