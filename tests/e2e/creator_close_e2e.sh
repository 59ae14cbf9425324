#!/usr/bin/env bash
# End-to-end run of the creator on a virtual display, driven as a user
# drives it:
#  - the main window is captioned "Orvane Screensaver Creator - [New Project]"
#    exactly;
#  - once a screensaver name is typed, "Close" asks first, in a message box
#    captioned "Orvane Screensaver Creator Professional" exactly: Cancel keeps
#    the window and what was typed, No closes it and the program ends with
#    status 0.
#
#   creator_close_e2e.sh OVCREATORPRO COOLBLUE.oui
#
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool xprop
    [ $# -eq 2 ] || { echo "usage: $0 OVCREATORPRO COOLBLUE.oui"; exit 2; }
    make_work
    CREATOR="$WORK/pf/Velmora/OVCreatorPro"
    mkdir -p "$WORK/config" "$CREATOR/GUI"
    cp "$1" "$CREATOR/OVCreatorPro"
    cp "$2" "$CREATOR/GUI/CoolBlue.oui"
    on_virtual_display 800x600 ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/config" \
        "$0" --inside "$CREATOR/OVCreatorPro"
    exit $?
fi

CREATOR=$2
# A click at a point of the window, in its own coordinates.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# The creator's own places (its window is 658 x 508): the screensaver name
# on the first page, and "Close".
NAME_X=260 NAME_Y=144 CLOSE_X=614 CLOSE_Y=487
BOX="^Orvane Screensaver Creator Professional\$"

"$CREATOR" &
pid=$!
wid=$(window_named "^Orvane Screensaver Creator - ") || true
[ -n "$wid" ] || fail "the creator's window did not appear"
caption=$(caption_of "$wid")
[ "$caption" = "Orvane Screensaver Creator - [New Project]" ] || fail "the window is captioned \"$caption\""
echo "caption: $caption"

click_at "$wid" "$NAME_X" "$NAME_Y"
xdotool type --delay 20 "Sea"
click_at "$wid" "$CLOSE_X" "$CLOSE_Y"
box=$(window_named "$BOX") || true
[ -n "$box" ] || fail "Close after a change asked nothing"
caption=$(caption_of "$box")
[ "$caption" = "Orvane Screensaver Creator Professional" ] || fail "the question is captioned \"$caption\""
echo "question: captioned $caption"

# Cancel keeps the window as it is.
xdotool windowfocus --sync "$box" key Escape
gone "$BOX" || fail "Cancel did not end the question"
kill -0 "$pid" 2>/dev/null || fail "Cancel closed the creator"
[ -n "$(xdotool search --onlyvisible --name "^Orvane Screensaver Creator - " 2>/dev/null)" ] ||
    fail "Cancel hid the creator's window"
echo "cancel: the window stays"

# Asked again; No closes without saving.
click_at "$wid" "$CLOSE_X" "$CLOSE_Y"
box=$(window_named "$BOX") || true
[ -n "$box" ] || fail "the second Close asked nothing: the change was lost"
xdotool windowfocus --sync "$box" key alt+n
ended "$pid" 50 || { kill -KILL "$pid"; fail "No did not close the creator"; }
[ "$ENDED_STATUS" -eq 0 ] || fail "the creator ended with status $ENDED_STATUS"
echo "no: the creator closed"
echo "PASS"
