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
for target in "$FUZZ_DIR"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue  # not the build's own folders
  name=$(basename "$target")
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  work=$(mktemp -d)
  echo "== $name"
  "$target" -max_total_time="${FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -print_final_stats=0 "$work" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} 2>&1 | tail -n 3
  rm -rf "$work"
done
