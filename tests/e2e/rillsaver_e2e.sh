#!/usr/bin/env bash
# End-to-end run of a built standalone screensaver on a virtual display.
#
#   rillsaver_e2e.sh RILLSAVER MAKE_SCREENSAVER MAKE_WATER_PROJECT
#
# Builds a screensaver from a project with moving water, then:
#  - every window's caption is exactly its own text (nothing appended);
#  - started as "X.exe": a window showing the picture; two screenshots
#    differ inside the water and match outside it; closed by the session's
#    termination request, it leaves the temporary folder empty;
#  - started as "X.scr /S": full screen, a second start ends at once, and a
#    key press closes it;
#  - started as "X.scr /P <root window>": the still picture is drawn there;
#  - a viewer whose project has a 16 MB title leaves nothing in the
#    temporary folder once the session's termination request has come.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool import convert compare xwininfo xprop
    [ $# -eq 3 ] || { echo "usage: $0 RILLSAVER MAKE_SCREENSAVER MAKE_WATER_PROJECT"; exit 2; }
    make_work
    "$3" "$WORK/lake.ovp" "$WORK/brook.wav"
    "$2" "$WORK/lake.ovp" "$WORK/X.exe" "$1" >/dev/null
    cp "$WORK/X.exe" "$WORK/X.scr"
    "$3" "$WORK/big.ovp" "$WORK/brook.wav" $((16 * 1024 * 1024))
    "$2" "$WORK/big.ovp" "$WORK/Big.exe" "$1" >/dev/null
    on_virtual_display 800x600 "$0" --inside "$WORK"
    exit $?
fi

WORK=$2
PRIVATE_TMP=$(private_tmp)
TITLE="E2E Lake"

# Waits for the visible window with the project's title; prints its id.
window_of() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n 1
}

# 1. The windowed viewer.
"$WORK/X.exe" &
pid=$!
wid=$(window_of) || true
[ -n "$wid" ] || fail "the viewer window did not appear"
caption=$(caption_of "$wid")
[ "$caption" = "$TITLE" ] || fail "the viewer's caption is \"$caption\", not \"$TITLE\""
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 320 ] && [ "$HEIGHT" -eq 240 ] || fail "viewer is ${WIDTH}x$HEIGHT, not the picture's 320x240"
[ -n "$(ls -A "$PRIVATE_TMP")" ] || fail "nothing was unpacked"
painted "$wid" "$WORK/shown.png" || fail "the viewer painted no picture"
half=$((HEIGHT / 2))
water_rect="${WIDTH}x$((half - 8))+$X+$((Y + half + 4))"
sky_rect="${WIDTH}x$((half - 8))+$X+$((Y + 4))"
water=$(moving_pixels "$water_rect")
sky=$(diff_pixels "$WORK/a.png" "$WORK/b.png" "$sky_rect")
echo "viewer: $water pixels of the water changed, $sky of the sky"
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the viewer did not close on request"; }
[ "$water" -gt 100 ] || fail "the water does not move"
[ "$sky" -eq 0 ] || fail "the picture outside the water changed"
temp_is_empty || fail "files left in the temporary folder: $(ls -A "$PRIVATE_TMP")"

# 2. The full-screen saver closes on a key.
"$WORK/X.scr" /S &
pid=$!
wid=$(window_of) || true
[ -n "$wid" ] || fail "the saver window did not appear"
caption=$(caption_of "$wid")
[ "$caption" = "$TITLE" ] || fail "the saver's caption is \"$caption\", not \"$TITLE\""
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 600 ] || fail "saver is ${WIDTH}x$HEIGHT, not full screen"
# A second start while the saver runs ends at once, without a window.
timeout 5 "$WORK/X.scr" /S || fail "a second saver did not end at once"
[ "$(xdotool search --onlyvisible --name "^$TITLE\$" | wc -l)" -eq 1 ] || fail "a second saver window appeared"
painted "$wid" "$WORK/saver.png" || fail "the saver painted no picture"
xdotool windowfocus --sync "$wid" key a
ended "$pid" || { kill -KILL "$pid"; fail "the saver did not close on a key"; }
temp_is_empty || fail "files left after the saver: $(ls -A "$PRIVATE_TMP")"
echo "saver: full screen, closed by a key"

# 3. The configuration dialog of the ".scr" copy.
"$WORK/X.scr" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Configuration\$" | head -n 1) || true
[ -n "$wid" ] || fail "the configuration dialog did not appear"
caption=$(caption_of "$wid")
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the configuration dialog did not close on request"; }
[ "$caption" = "Configuration" ] || fail "the dialog's caption is \"$caption\", not \"Configuration\""
echo "configuration: caption \"$caption\""

# 4. The still preview into a window given by its id (the root window here).
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
import -window root "$WORK/before.png"
timeout 10 "$WORK/X.scr" /P "$root"
import -window root "$WORK/after.png"
before=$(convert "$WORK/before.png" -format "%[fx:mean]" info:)
after=$(convert "$WORK/after.png" -format "%[fx:mean]" info:)
echo "preview: mean brightness $before before, $after after"
awk -v a="$after" 'BEGIN { exit !(a > 0.1) }' || fail "the preview drew nothing"
temp_is_empty || fail "files left after the preview: $(ls -A "$PRIVATE_TMP")"

# 5. A viewer whose project has a 16 MB title, asked to end once it has
# unpacked (or once it has ended by itself): nothing stays behind.
"$WORK/Big.exe" 2>/dev/null &
pid=$!
for _ in $(seq 100); do
    [ -n "$(ls -A "$PRIVATE_TMP" 2>/dev/null)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -TERM "$pid" 2>/dev/null || true
ended "$pid" || { kill -KILL "$pid"; fail "the viewer with a 16 MB title did not end on request"; }
temp_is_empty || fail "files left by the viewer with a 16 MB title: $(ls -A "$PRIVATE_TMP")"
echo "16 MB title: nothing left"
echo "PASS"
