#!/usr/bin/env bash
# The README's run command: installs what is needed, builds everything,
# installs the programs and the sample projects, builds a standalone
# screensaver from the sample project "sunsetlake.ovp" and plays it in a
# window on the user's display. Where there is no display it plays it on a
# virtual one for a few seconds and saves a screenshot.
#
# BUILD_DIR (default build) and ORVANE_PROGRAM_FILES (default
# $XDG_DATA_HOME, else ~/.local/share) choose where it builds and installs.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build}
PF=${ORVANE_PROGRAM_FILES:-${XDG_DATA_HOME:-$HOME/.local/share}}

scripts/install-deps.sh
scripts/build.sh
scripts/install.sh

FILES="$PF/Velmora/Common/files"
SAMPLE="$FILES/sunsetlake.ovp"
TEMPLATE="$PF/Velmora/GaldrinStudio/GDScr.dat"
VIEWER="$FILES/SunsetLake.exe"
[ -f "$SAMPLE" ] || { echo "The sample project $SAMPLE was not made." >&2; exit 1; }
[ -f "$TEMPLATE" ] || { echo "The screensaver template $TEMPLATE was not installed." >&2; exit 1; }
"$BUILD_DIR/tools/make_screensaver" "$SAMPLE" "$VIEWER" "$TEMPLATE" >/dev/null
echo "Built the screensaver $VIEWER (rename a copy to .scr for the screensaver form)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Playing it in a window; close the window to end."
  exec "$VIEWER"
fi

# No display: a virtual one, a few seconds of play, one screenshot.
SHOT="$(cd "$BUILD_DIR" && pwd)/SunsetLake.png"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset -nolisten tcp" bash -c '
    "$1" &
    pid=$!
    sleep 4
    import -window root "$2"
    kill -TERM "$pid"
    wait "$pid" || true
  ' run "$VIEWER" "$SHOT"
echo "No display here: played it on a virtual display for a few seconds."
echo "Screenshot: $SHOT"
