#!/usr/bin/env bash
# The studio's left-panel tests once more on a virtual X display (the X11
# platform instead of the offscreen one): weather types saved, regions
# looked at and closed, sounds added and deleted, presets, the navigator.
#
#   studio_panels_xvfb.sh STUDIO_PANELS_TEST
#
# Exits 77 (skipped) where xvfb-run is missing.
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
[ $# -eq 1 ] || { echo "usage: $0 STUDIO_PANELS_TEST"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/run"
chmod 700 "$WORK/run"
exec env XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset -nolisten tcp" "$1" --gtest_filter='StudioPanels.*'
