#!/usr/bin/env bash
# Installs the built programs and the sample projects into the program-files
# folder ($ORVANE_PROGRAM_FILES, else $XDG_DATA_HOME, else ~/.local/share),
# then runs the player's first-run setup. Run scripts/build.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PF=${ORVANE_PROGRAM_FILES:-${XDG_DATA_HOME:-$HOME/.local/share}}

cmake --install "$BUILD_DIR" --prefix "$PF" >/dev/null

# Sample projects, shared sounds and music, made by the project's own code.
if [ -x "$BUILD_DIR/samples/make_samples" ]; then
  "$BUILD_DIR/samples/make_samples" "$PF/Velmora/Common"
fi

# The player's first-run setup: music entry and the sample playlist.
if [ -x "$PF/Velmora/Orvane/OVScr" ]; then
  "$PF/Velmora/Orvane/OVScr" /INSTALL
fi

# Desktop entry and file type for project packages (".ovi").
if [ -x scripts/install-desktop.sh ]; then
  scripts/install-desktop.sh "$PF"
fi
echo "Installed into $PF/Velmora"
