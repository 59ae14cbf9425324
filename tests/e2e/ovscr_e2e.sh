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

if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool xprop; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
    done
    [ $# -eq 1 ] || { echo "usage: $0 OVSCR"; exit 2; }
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/tmp" "$WORK/run" "$WORK/windows" "$WORK/programs"
    chmod 700 "$WORK/tmp" "$WORK/run"
    env TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" ORVANE_WINDOWS_DIR="$WORK/windows" \
        ORVANE_PROGRAM_FILES="$WORK/programs" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 1024x768x24 -br -noreset -nolisten tcp" "$0" --inside "$1"
    exit $?
fi

OVSCR=$2
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

"$OVSCR" /C &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Screensaver Settings" | head -n 1) || true
[ -n "$wid" ] || { kill "$pid"; fail "the settings window did not appear"; }
caption=$(caption_of "$wid")
timeout 5 "$OVSCR" /C || { kill "$pid"; fail "a second start did not end at once"; }
kill "$pid"
wait "$pid" || true
[ "$caption" = "Screensaver Settings" ] || fail "the settings window's caption is \"$caption\""
echo "settings window: caption \"$caption\""
echo "PASS"
