#!/usr/bin/env bash
# End-to-end run of the player's settings window on a virtual display.
#
#   ovscr_e2e.sh OVSCR
#
# Starts "OVScr /C" with empty settings and checks that its window's caption
# is exactly "Screensaver Settings" (nothing appended), and that a second
# start while it runs ends at once.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool xprop
    [ $# -eq 1 ] || { echo "usage: $0 OVSCR"; exit 2; }
    make_work
    mkdir -p "$WORK/windows" "$WORK/programs"
    on_virtual_display 1024x768 ORVANE_WINDOWS_DIR="$WORK/windows" ORVANE_PROGRAM_FILES="$WORK/programs" \
        "$0" --inside "$1"
    exit $?
fi

OVSCR=$2

"$OVSCR" /C &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Screensaver Settings" | head -n 1) || true
[ -n "$wid" ] || fail "the settings window did not appear"
caption=$(caption_of "$wid")
timeout 5 "$OVSCR" /C || fail "a second start did not end at once"
kill "$pid"
wait "$pid" || true
[ "$caption" = "Screensaver Settings" ] || fail "the settings window's caption is \"$caption\""
echo "settings window: caption \"$caption\""
echo "PASS"
