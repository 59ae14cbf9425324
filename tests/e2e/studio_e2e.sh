#!/usr/bin/env bash
# End-to-end run of the studio on a virtual display, driven with xdotool as
# a user drives it.
#
#   studio_e2e.sh GALDRINSTUDIO MAKE_SAMPLES MASK_DIFF
#
# The studio is started with a sample project's path; Ctrl+2 and a
# left-button drag paint region 2, Ctrl+S saves: the saved mask differs from
# the original only along the stroke, and only with region 2. Ctrl+Z and
# Ctrl+S give the original mask back exactly. Ctrl+Shift+Z brings the stroke
# back and a right-button drag along it erases it. File > Exit by its keys
# ends the program. Exits 77 (skipped) where xvfb-run or xdotool is missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool
    [ $# -eq 3 ] || { echo "usage: $0 GALDRINSTUDIO MAKE_SAMPLES MASK_DIFF"; exit 2; }
    make_studio_work "$1" "$2"
    cp "$WORK/lake.ovp" "$WORK/original.ovp"
    on_virtual_display 1280x1024 ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/windows" \
        "$0" --inside "$WORK" "$3"
    exit $?
fi

WORK=$2
MASK_DIFF=$3
PEN=24  # the pen's radius in picture pixels at the start (pen size 12)
# Presses the keys (the last of them saves), waits until the save has
# changed the project file, and compares its mask with base's: the result
# line is in $result.
save_against() {  # base.ovp keys...
    local base=$1 before
    shift
    before=$(md5sum < "$WORK/lake.ovp")
    xdotool key --window "$wid" "$@"
    for _ in $(seq 50); do
        [ "$(md5sum < "$WORK/lake.ovp")" != "$before" ] && break
        sleep 0.1
    done
    [ "$(md5sum < "$WORK/lake.ovp")" != "$before" ] || fail "$* wrote nothing"
    result=$("$MASK_DIFF" "$base" "$WORK/lake.ovp")
}
# A drag with a mouse button, in small steps, from (x1, y) to (x2, y).
drag() {  # button x1 x2 y
    xdotool mousemove --sync "$2" "$4" mousedown "$1"
    for x in $(seq "$2" 20 "$3"); do xdotool mousemove "$x" "$4" sleep 0.02; done
    xdotool mousemove "$3" "$4" sleep 0.05 mouseup "$1"
}
# The value after a key of the mask_diff line (the second one with n = 2).
field() { echo "$1" | awk -v k="$2" -v n="${3:-1}" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + n) }'; }

"$WORK/app/GaldrinStudio" "$WORK/lake.ovp" &
pid=$!
wid=$(window_named "^Galdrin Studio - \[Sunset Lake\]") || true
[ -n "$wid" ] || fail "the studio's window with the project did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool windowfocus --sync "$wid"

# 1. Region 2 and a left-button stroke across the sky, saved.
y=$((Y + HEIGHT * 30 / 100))
x1=$((X + WIDTH * 40 / 100))
x2=$((X + WIDTH * 70 / 100))
xdotool key --window "$wid" ctrl+2
drag 1 "$x1" "$x2" "$y"
save_against "$WORK/original.ovp" ctrl+s
painted=$result
echo "painted: $painted"
changed=$(field "$painted" changed)
[ "$changed" -gt 1000 ] || fail "the stroke painted $changed pixels"
[ "$(field "$painted" to2)" -eq "$changed" ] || fail "pixels other than region 2 changed"
r0=$(field "$painted" rows); r1=$(field "$painted" rows 2)
c0=$(field "$painted" cols); c1=$(field "$painted" cols 2)
[ $((r1 - r0)) -le $((2 * PEN)) ] || fail "changes span rows $r0 to $r1, more than the pen"
span=$((x2 - x1))
[ $((c1 - c0)) -ge "$span" ] && [ $((c1 - c0)) -le $((span + 2 * PEN)) ] || fail "changes span columns $c0 to $c1"
cp "$WORK/lake.ovp" "$WORK/painted.ovp"

# 2. Undone and saved: the original mask exactly.
save_against "$WORK/original.ovp" ctrl+z ctrl+s
echo "undone: $result"
[ "$(field "$result" changed)" -eq 0 ] || fail "the undone mask differs from the original"

# 3. Redone: the stroke is back; then the right button along it erases it.
save_against "$WORK/painted.ovp" ctrl+shift+z ctrl+s
[ "$(field "$result" changed)" -eq 0 ] || fail "redo did not bring the stroke back"
drag 3 "$x1" "$x2" "$y"
save_against "$WORK/painted.ovp" ctrl+s
echo "erased: $result"
[ "$(field "$result" changed)" -ge "$changed" ] || fail "the right button did not erase the stroke"
[ "$(field "$result" to0)" -eq "$(field "$result" changed)" ] || fail "the right button painted a region"

# 4. File > Exit by its keys; the project was saved, so nothing is asked.
open_menu "$wid" GaldrinStudio alt+f || fail "the File menu did not open"
xdotool key x
ended "$pid" || fail "File > Exit did not end the studio"
grep -q "lake.ovp" "$XDG_DATA_HOME/Velmora/GaldrinStudio/recent.ini" || fail "the saved project is not in the user's recent.ini"
echo "PASS"
