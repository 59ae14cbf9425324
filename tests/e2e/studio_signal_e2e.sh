#!/usr/bin/env bash
# The studio ended by a signal on a virtual display, driven with xdotool as a
# user drives it: nothing it was writing stays behind.
#
#   studio_signal_e2e.sh GALDRINSTUDIO MAKE_SAMPLES
#
#  - A 120 s video export started through the "Build Video" dialog, then
#    SIGTERM once its file grows: the studio ends within 3 s by the signal,
#    and neither the output folder nor the private temporary folder holds
#    anything; a studio started and closed afterwards leaves nothing either.
#  - The full-screen preview (F4), then SIGTERM: nothing in the private
#    temporary folder.
#  - The export ended by SIGKILL leaves its temporary file; the next write
#    into that folder (a screensaver built there) removes it.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool xprop
    [ $# -eq 3 ] || { echo "usage: $0 GALDRINSTUDIO MAKE_SAMPLES RILLSAVER"; exit 2; }
    make_studio_work "$1" "$2" "$3"
    # The video dialog's choices as a user left them: 120 seconds,
    # uncompressed, fitted to 320 x 240.
    printf '[AVI]\r\nLength=120\r\nCodec=DIB\r\nSizeIdx=0\r\nFPS=30\r\nAutoView=0\r\n' >"$WORK/app/GDStudio.ini"
    on_virtual_display 1024x768 ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/windows" \
        "$0" --inside "$WORK"
    exit $?
fi

WORK=$2
OUT="$WORK/out"
PRIVATE_TMP="$TMPDIR/orvane-$(id -u)"
pid=
fail() { echo "FAIL: $* (line ${BASH_LINENO[0]})"; [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
listing() { ls -A "$1" 2>/dev/null | tr '\n' ' '; }
empty() { [ -z "$(ls -A "$1" 2>/dev/null)" ]; }

# Waits until the process has ended and checks that the signal ended it.
ended_by() {  # pid signal
    ended "$1" || fail "SIG$2 did not end the studio within 3 s"
    local status=0
    wait "$1" 2>/dev/null || status=$?
    [ "$status" -eq $((128 + $(kill -l "$2"))) ] || fail "the studio ended with status $status, not by SIG$2"
}
# Build > "Video (.avi) ..." and its Create, the file named lake.avi in the
# output folder; waits until the export's file grows.
start_video_export() {
    open_menu "$wid" GaldrinStudio alt+b || fail "the Build menu did not open"
    xdotool key Down Down Return
    local dialog save
    dialog=$(window_named "^Build Video\$") || true
    [ -n "$dialog" ] || fail "the video dialog did not appear"
    # Create is the second button from the end of the dialog's focus chain.
    xdotool windowfocus --sync "$dialog" key shift+Tab shift+Tab space
    save=$(window_named "^Save As\$") || true
    [ -n "$save" ] || fail "Create opened no save dialog"
    xdotool windowfocus --sync "$save" key ctrl+a
    xdotool type --delay 20 "$OUT/lake.avi"
    xdotool key Return
    local size=0 grown=
    for _ in $(seq 100); do
        local now
        now=$(find "$OUT" -name 'lake.avi.~*.tmp' -printf '%s\n' 2>/dev/null | head -n 1)
        if [ -n "$now" ] && [ "$size" -gt 0 ] && [ "$now" -gt "$size" ]; then grown=1; break; fi
        size=${now:-0}
        sleep 0.1
    done
    [ -n "$grown" ] || fail "the export's file did not grow: $(listing "$OUT")"
    echo "export writing: $(listing "$OUT")"
}

# 1. SIGTERM during the export.
start_studio "$WORK/lake.ovp"
start_video_export
kill -TERM "$pid"
ended_by "$pid" TERM
pid=
empty "$OUT" || fail "left in the output folder: $(listing "$OUT")"
empty "$PRIVATE_TMP" || fail "left in the private temporary folder: $(listing "$PRIVATE_TMP")"

# A studio started and closed afterwards leaves nothing either.
start_studio "$WORK/lake.ovp"
open_menu "$wid" GaldrinStudio alt+f || fail "the File menu did not open"
xdotool key x
ended "$pid" || fail "File > Exit did not end the studio"
pid=
empty "$OUT" || fail "left in the output folder: $(listing "$OUT")"
empty "$PRIVATE_TMP" || fail "left in the private temporary folder: $(listing "$PRIVATE_TMP")"

# 2. SIGTERM during the full-screen preview.
start_studio "$WORK/lake.ovp"
xdotool key --window "$wid" F4
for _ in $(seq 50); do
    ls "$PRIVATE_TMP" 2>/dev/null | grep -q '^~OVPreview' && break
    sleep 0.1
done
ls "$PRIVATE_TMP" 2>/dev/null | grep -q '^~OVPreview' || fail "the preview wrote no project: $(listing "$PRIVATE_TMP")"
kill -TERM "$pid"
ended_by "$pid" TERM
pid=
empty "$PRIVATE_TMP" || fail "left in the private temporary folder: $(listing "$PRIVATE_TMP")"

# 3. SIGKILL during the export leaves its file; the next write into the
# folder removes it.
start_studio "$WORK/lake.ovp"
start_video_export
kill -KILL "$pid"
ended "$pid" || fail "SIGKILL did not end the studio"
pid=
left=$(listing "$OUT")
[ -n "$left" ] || fail "SIGKILL left nothing to clean up"
start_studio "$WORK/lake.ovp"
open_menu "$wid" GaldrinStudio alt+b || fail "the Build menu did not open"
xdotool key Return
save=$(window_named "^Save As\$") || true
[ -n "$save" ] || fail "Build > Screensaver opened no save dialog"
xdotool windowfocus --sync "$save" key ctrl+a
xdotool type --delay 20 "$OUT/Sea.scr"
xdotool key Return
question=$(window_named "^Galdrin Studio\$") || true
[ -n "$question" ] || fail "the sounds question did not appear"
xdotool windowfocus --sync "$question" key Escape
appeared "$OUT/Sea.scr" || fail "no Sea.scr was written"
[ "$(listing "$OUT")" = "Sea.scr " ] || fail "after the build the output folder holds $(listing "$OUT"), not Sea.scr alone"
echo "removed after SIGKILL: $left"
kill -TERM "$pid"
ended_by "$pid" TERM
pid=
empty "$PRIVATE_TMP" || fail "left in the private temporary folder: $(listing "$PRIVATE_TMP")"
echo "PASS"
