#!/usr/bin/env bash
# End-to-end build of a screensaver from the studio on a virtual display,
# driven with xdotool as a user drives it.
#
#   studio_build_e2e.sh GALDRINSTUDIO MAKE_SAMPLES RILLSAVER
#
# The studio, with the standalone screensaver beside it as its template
# "GDScr.dat", opens a sample project; Build > "Screensaver (.scr) ...", the
# name "sea.scr" typed into the save dialog and No to the sounds question
# write "sea.scr" (and no "SEA.SCR"). Started as "sea.scr /S" it plays the
# picture full screen with moving water (two screenshots differ) and closes
# on a key; copied to "sea.exe" it plays in a window with moving water.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool import convert compare; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
    done
    [ $# -eq 3 ] || { echo "usage: $0 GALDRINSTUDIO MAKE_SAMPLES RILLSAVER"; exit 2; }
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/tmp" "$WORK/run" "$WORK/app" "$WORK/windows" "$WORK/out"
    chmod 700 "$WORK/tmp" "$WORK/run"
    "$2" "$WORK/pf/Velmora/Common" >/dev/null
    cp "$1" "$WORK/app/GaldrinStudio"
    cp "$3" "$WORK/app/GDScr.dat"
    cp "$WORK/pf/Velmora/Common/files/sunsetlake.ovp" "$WORK/lake.ovp"
    env TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" ORVANE_PROGRAM_FILES="$WORK/pf" \
        ORVANE_WINDOWS_DIR="$WORK/windows" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 1024x768x24 -br -noreset -nolisten tcp" "$0" --inside "$WORK"
    exit $?
fi

WORK=$2
TITLE="Sunset Lake"
pid=
fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
# Waits for a visible window whose caption matches; prints its id.
window_named() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Number of pixels that differ between two screenshots inside a rectangle.
diff_pixels() {  # a.png b.png WxH+X+Y
    convert "$1" -crop "$3" +repage "$WORK/ca.png"
    convert "$2" -crop "$3" +repage "$WORK/cb.png"
    compare -metric AE "$WORK/ca.png" "$WORK/cb.png" null: 2>&1 || true
}
# Two screenshots 0.4 s apart; prints how many pixels of the rectangle changed.
moving_pixels() {  # WxH+X+Y
    sleep 0.5
    import -window root "$WORK/a.png"
    sleep 0.4
    import -window root "$WORK/b.png"
    diff_pixels "$WORK/a.png" "$WORK/b.png" "$1"
}

# 1. The build from the Build menu.
"$WORK/app/GaldrinStudio" "$WORK/lake.ovp" &
pid=$!
wid=$(window_named "^Galdrin Studio - \[$TITLE\]") || true
[ -n "$wid" ] || fail "the studio's window with the project did not appear"
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool key --window "$wid" alt+b
sleep 0.3
xdotool key Return  # the menu opened by its key has its first item selected
dlg=$(window_named "^Save As\$") || true
[ -n "$dlg" ] || fail "Build > Screensaver opened no save dialog"
xdotool windowfocus --sync "$dlg"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$WORK/out/sea.scr"
sleep 0.3
xdotool key Return
# The question: the studio's one visible window besides the main window.
question=
for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name "Galdrin ?Studio" 2>/dev/null); do
        [ "$w" != "$wid" ] && [ "$w" != "$dlg" ] && question=$w
    done
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || fail "the sounds question did not appear"
xdotool windowfocus --sync "$question"
sleep 0.2
xdotool key Escape  # No: without sounds
for _ in $(seq 50); do
    [ -f "$WORK/out/sea.scr" ] && break
    sleep 0.1
done
[ -f "$WORK/out/sea.scr" ] || fail "no sea.scr was written"
[ "$(ls "$WORK/out")" = "sea.scr" ] || fail "the build wrote $(ls "$WORK/out"), not sea.scr alone"
xdotool windowfocus --sync "$wid"
xdotool key --window "$wid" alt+f
sleep 0.3
xdotool key x
ended "$pid" || fail "File > Exit did not end the studio"
pid=
echo "built: $(stat -c %s "$WORK/out/sea.scr") bytes"

# 2. "sea.scr /S": full screen, moving water, closed by a key.
"$WORK/out/sea.scr" /S &
pid=$!
wid=$(window_named "^$TITLE\$") || true
[ -n "$wid" ] || fail "the screensaver's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "the screensaver is ${WIDTH}x$HEIGHT, not full screen"
moved=$(moving_pixels "1024x768+0+0")
echo "screensaver: $moved pixels changed"
[ "$moved" -gt 100 ] || fail "the screensaver's water does not move"
xdotool windowfocus --sync "$wid" key a
ended "$pid" || fail "the screensaver did not close on a key"
pid=

# 3. The same file as "sea.exe": a window with moving water.
cp "$WORK/out/sea.scr" "$WORK/out/sea.exe"
"$WORK/out/sea.exe" &
pid=$!
wid=$(window_named "^$TITLE\$") || true
[ -n "$wid" ] || fail "the viewer's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")"
moved=$(moving_pixels "${WIDTH}x$HEIGHT+$X+$Y")
echo "viewer: ${WIDTH}x$HEIGHT, $moved pixels changed"
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; pid=; fail "the viewer did not close on request"; }
pid=
[ "$moved" -gt 100 ] || fail "the viewer's water does not move"
echo "PASS"
