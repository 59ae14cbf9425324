#!/usr/bin/env bash
# The studio's left-panel tests once more on a virtual X display (the X11
# platform instead of the offscreen one): weather types saved, regions
# looked at and closed, sounds added and deleted, presets, the navigator.
#
#   studio_panels_xvfb.sh STUDIO_PANELS_TEST
#
# Exits 77 (skipped) where xvfb-run is missing.
set -euo pipefail
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
need_tools xvfb-run
[ $# -eq 1 ] || { echo "usage: $0 STUDIO_PANELS_TEST"; exit 2; }
make_work
on_virtual_display 1280x1024 "$1" --gtest_filter='StudioPanels.*'
