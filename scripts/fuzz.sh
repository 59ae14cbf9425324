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
# The targets run side by side, one process each; their last lines are
# printed in order and any target that fails fails the script.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=()
pids=()
for target in "$FUZZ_DIR"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue  # not the build's own folders
  name=$(basename "$target")
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  mkdir -p "$work/$name"
  "$target" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -print_final_stats=0 "$work/$name" \
    ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== ${names[$i]}"
  tail -n 3 "$work/${names[$i]}.log"
  [ "$status" -eq 0 ] || { echo "${names[$i]} failed (status $status)"; failed=1; }
done
exit "$failed"
