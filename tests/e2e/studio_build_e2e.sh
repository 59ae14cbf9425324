#!/usr/bin/env bash
# End-to-end build of a screensaver from the studio on a virtual display,
# driven with xdotool as a user drives it.
#
#   studio_build_e2e.sh GALDRINSTUDIO MAKE_SAMPLES RILLSAVER
#
# The studio, with the standalone screensaver beside it as its template
# "GDScr.dat", opens a sample project: its window's caption is the
# project's, with nothing appended. Build > "Screensaver (.scr) ...": Return
# on the name the save dialog proposes and No to the sounds question write
# "lake.scr" beside the project, which stays byte for byte as it was; the
# bare name "Sea" typed the next time writes "Sea.scr" (and no "Sea.ovp").
# The video and GIF export dialogs are captioned "Build Video" and "Create
# GIF", nothing appended. Started as "Sea.scr /S" the screensaver plays the
# picture full screen with moving water (two screenshots differ) and closes
# on a key; copied to "Sea.exe" it plays in a window with moving water.
# SIGTERM, and on another run SIGINT, end the studio within 3 s.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool import convert compare
    [ $# -eq 3 ] || { echo "usage: $0 GALDRINSTUDIO MAKE_SAMPLES RILLSAVER"; exit 2; }
    make_studio_work "$1" "$2" "$3"
    on_virtual_display 1024x768 ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/windows" \
        "$0" --inside "$WORK"
    exit $?
fi

WORK=$2
TITLE="Sunset Lake"
pid=

# Build > "Screensaver (.scr) ..." (the first item of the menu opened by its
# key); the save dialog's id in $dlg.
build_screensaver() {
    open_menu "$wid" GaldrinStudio alt+b || fail "the Build menu did not open"
    xdotool key Return
    dlg=$(window_named "^Save As\$") || true
    [ -n "$dlg" ] || fail "Build > Screensaver opened no save dialog"
    xdotool windowfocus --sync "$dlg"
}
# No to the sounds question (a message box captioned with the program's
# title), then waits for the file.
answer_no_sounds() {  # file
    question=$(window_named "^Galdrin Studio\$") || true
    [ -n "$question" ] || fail "the sounds question did not appear"
    xdotool windowfocus --sync "$question" key Escape
    appeared "$1" || fail "no $(basename "$1") was written"
}
# The export dialog of the Build menu's item below the first; checks its
# caption and closes it.
export_dialog_caption() {  # steps-down caption
    open_menu "$wid" GaldrinStudio alt+b || fail "the Build menu did not open"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    local d
    d=$(window_named "^$2\$") || true
    [ -n "$d" ] || fail "no \"$2\" dialog appeared"
    [ "$(caption_of "$d")" = "$2" ] || fail "the export dialog is captioned \"$(caption_of "$d")\""
    xdotool windowfocus --sync "$d" key Escape
    gone "^$2\$" || fail "the \"$2\" dialog did not close"
}

# 1. The builds from the Build menu, and the captions.
cp "$WORK/lake.ovp" "$WORK/original.ovp"
start_studio "$WORK/lake.ovp"
caption=$(caption_of "$wid")
[ "$caption" = "Galdrin Studio - [$TITLE]" ] || fail "the main window is captioned \"$caption\""

build_screensaver
xdotool key Return  # the proposed name: the project's, as a screensaver
answer_no_sounds "$WORK/lake.scr"
cmp -s "$WORK/lake.ovp" "$WORK/original.ovp" || fail "the build changed the project file"
[ "$(head -c 4 "$WORK/lake.scr" | od -An -c | tr -d ' ')" = "177ELF" ] || fail "lake.scr is no program"

build_screensaver
xdotool key ctrl+a
xdotool type --delay 20 "$WORK/out/Sea"
xdotool key Return
answer_no_sounds "$WORK/out/Sea.scr"
[ "$(ls "$WORK/out")" = "Sea.scr" ] || fail "the build wrote $(ls "$WORK/out"), not Sea.scr alone"

export_dialog_caption 2 "Build Video"
export_dialog_caption 3 "Create GIF"

open_menu "$wid" GaldrinStudio alt+f || fail "the File menu did not open"
xdotool key x
ended "$pid" || fail "File > Exit did not end the studio"
pid=
echo "built: $(stat -c %s "$WORK/out/Sea.scr") bytes"

# SIGTERM (a session ending) and SIGINT (Ctrl+C in a terminal) end the
# studio, the project open.
for signal in TERM INT; do
    start_studio "$WORK/lake.ovp"
    kill -"$signal" "$pid"
    ended "$pid" || fail "SIG$signal did not end the studio within 3 s"
    pid=
done
cmp -s "$WORK/lake.ovp" "$WORK/original.ovp" || fail "the project file changed"

# 2. "Sea.scr /S": full screen, moving water, closed by a key.
"$WORK/out/Sea.scr" /S &
pid=$!
wid=$(window_named "^$TITLE\$") || true
[ -n "$wid" ] || fail "the screensaver's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "the screensaver is ${WIDTH}x$HEIGHT, not full screen"
painted "$wid" "$WORK/first.png" || fail "the screensaver painted no picture"
moved=$(moving_pixels "1024x768+0+0")
echo "screensaver: $moved pixels changed"
[ "$moved" -gt 100 ] || fail "the screensaver's water does not move"
xdotool windowfocus --sync "$wid" key a
ended "$pid" || fail "the screensaver did not close on a key"
pid=

# 3. The same file as "Sea.exe": a window with moving water.
cp "$WORK/out/Sea.scr" "$WORK/out/Sea.exe"
"$WORK/out/Sea.exe" &
pid=$!
wid=$(window_named "^$TITLE\$") || true
[ -n "$wid" ] || fail "the viewer's window did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")"
painted "$wid" "$WORK/first.png" || fail "the viewer painted no picture"
moved=$(moving_pixels "${WIDTH}x$HEIGHT+$X+$Y")
echo "viewer: ${WIDTH}x$HEIGHT, $moved pixels changed"
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; pid=; fail "the viewer did not close on request"; }
pid=
[ "$moved" -gt 100 ] || fail "the viewer's water does not move"
echo "PASS"
