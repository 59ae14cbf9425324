#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into a folder of its own (build-sanitize/, or SANITIZE_DIR) and runs the
# whole test suite headless under them. Any memory error, undefined
# behaviour or leak fails the test that met it. Leaks inside system
# libraries (fonts, the X and D-Bus client libraries...) are suppressed in
# scripts/sanitize.supp; none of the suite's own code is.
#
# JOBS sets the number of parallel jobs (default: all cores). ccache is used
# when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SANITIZE_DIR=${SANITIZE_DIR:-build-sanitize}
JOBS=${JOBS:-$(nproc)}

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Set for the build too: it runs each test program to list its tests.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cmake --build "$SANITIZE_DIR" -j "$JOBS"
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j "$JOBS"
