#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test headless,
# then runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
BUILD_DIR=${BUILD_DIR:-build}
# The run leaves the build folder as it was (outside ctest's "Testing").
scripts/check-build-tree.sh "$BUILD_DIR" --output-on-failure -j "$(nproc)"
scripts/fuzz.sh
