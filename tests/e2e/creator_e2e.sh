#!/usr/bin/env bash
# End-to-end run of the installed creator on a virtual display, driven with
# xdotool as a user drives it.
#
#   creator_e2e.sh SOURCE_DIR BUILD_DIR
#
# scripts/install.sh installs the suite into a temporary program-files
# folder; the list of what it installed goes into the run's own folder, not
# into the build folder. The installed "OVCreatorPro" starts with a new project; on the
# Images List page its "Add" button opens the real file dialog, in which two
# pictures and a sample project are chosen; File > "Save Project As.." with
# the name "Sea" saves "Sea.ovc"; on the Build page the browse button's save
# dialog takes "Sea" as "Sea.scr", and "Build Screensaver" builds it over
# the installed "OVCreatorPro.dat". The built file carries the three files
# under their stored names and plays full screen until a key.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool import convert python3
    [ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR"; exit 2; }
    make_work
    mkdir -p "$WORK/windows" "$WORK/xdg" "$WORK/pictures" "$WORK/out"
    env ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/windows" XDG_DATA_HOME="$WORK/xdg" \
        TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" BUILD_DIR="$(cd "$2" && pwd)" \
        INSTALL_MANIFEST="$WORK/install_manifest.txt" \
        QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$1/scripts/install.sh" >/dev/null
    [ -x "$WORK/pf/Velmora/OVCreatorPro/OVCreatorPro" ] || fail "the creator was not installed"
    convert -size 320x240 gradient:navy-skyblue "$WORK/pictures/Lagoon.jpg"
    convert -size 240x180 gradient:orange-red "$WORK/pictures/Dusk.jpg"
    cp "$WORK/pf/Velmora/Common/files/sunsetlake.ovp" "$WORK/pictures/Lake.ovp"
    on_virtual_display 1024x768 ORVANE_PROGRAM_FILES="$WORK/pf" ORVANE_WINDOWS_DIR="$WORK/windows" \
        XDG_DATA_HOME="$WORK/xdg" "$0" --inside "$WORK"
    exit $?
fi

WORK=$2
CREATOR="$ORVANE_PROGRAM_FILES/Velmora/OVCreatorPro/OVCreatorPro"
pid=
# Waits for a visible window of the creator other than those given; prints
# its id (a window without a caption, such as the build's result).
other_window() {
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            case " $* " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
        done
        sleep 0.1
    done
    return 1
}
# Clicks a point of the main window's client area.
click() { xdotool mousemove --sync --window "$main" "$1" "$2" click 1; }
# Types a path into the focused file dialog and accepts it.
choose() {  # dialog id, text
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 "$2"
    xdotool key Return
}

"$CREATOR" &
pid=$!
main=$(window_named "^Orvane Screensaver Creator - \[New Project\]\$") || true
[ -n "$main" ] || fail "the creator's window did not appear"
xdotool windowfocus --sync "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -eq 658 ] && [ "$HEIGHT" -eq 508 ] || fail "the creator's window is ${WIDTH}x$HEIGHT, not 658x508"

# 1. Images List: "Add" opens the file dialog; three files are chosen in it.
click 90 96    # "2. Images List"
click 281 135  # the page's "Add" button
dlg=$(window_named "^Add Image\$") || true
[ -n "$dlg" ] || fail "Add opened no file dialog"
choose "$dlg" "$WORK/pictures/"  # into the folder
choose "$dlg" '"Lagoon.jpg" "Dusk.jpg" "Lake.ovp"'
gone "^Add Image\$" || fail "the file dialog did not take the three files"
echo "images: three files added through the file dialog"

# 2. File > "Save Project As..": the name "Sea" becomes "Sea.ovc".
click 37 18  # "File"
other_window "$main" >/dev/null || fail "File opened no menu"
xdotool key Up Up Return  # from the bottom: Exit, then "Save Project As.."
dlg=$(window_named "^Save Project\$") || true
[ -n "$dlg" ] || fail "Save Project As.. opened no save dialog"
choose "$dlg" "$WORK/out/Sea"
window_named "^Orvane Screensaver Creator - Sea\.ovc\$" >/dev/null || fail "the window does not name Sea.ovc"
[ -f "$WORK/out/Sea.ovc" ] || fail "no Sea.ovc was written: $(ls "$WORK/out")"
echo "saved: $(ls "$WORK/out")"

# 3. Build: the browse button's dialog makes "Sea" "Sea.scr"; then the build.
click 90 224   # "6. Build Screensaver"
click 599 150  # the browse button beside the screensaver's file name
dlg=$(window_named "^Screensaver File\$") || true
[ -n "$dlg" ] || fail "the browse button opened no save dialog"
choose "$dlg" "$WORK/out/Sea"
gone "^Screensaver File\$" || fail "the save dialog did not take the name"
click 288 251  # "Build Screensaver"
# The progress window, then the result window of the same size, whose OK
# closes it.
for _ in $(seq 100); do [ -f "$WORK/out/Sea.scr" ] && break; sleep 0.1; done
[ -f "$WORK/out/Sea.scr" ] || fail "no Sea.scr was built: $(ls "$WORK/out")"
other_window "$main" >/dev/null || fail "the build showed no result"
for _ in $(seq 100); do
    others=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" || true)
    [ -z "$others" ] && break
    for w in $others; do xdotool mousemove --sync --window "$w" 216 70 click 1 2>/dev/null || true; done
    sleep 0.1
done
[ -z "$others" ] || fail "the result window did not close on OK"
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the creator did not end on request"; }
pid=
# Warnings would be in the user's folder for the creator.
[ ! -e "$XDG_DATA_HOME/Velmora/OVCreatorPro/Warnings.txt" ] ||
    fail "the build warned: $(cat "$XDG_DATA_HOME/Velmora/OVCreatorPro/Warnings.txt")"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$WORK/out/Sea.scr" <<'PY' || fail "Sea.scr does not carry the three files"
import sys
from saver_records import records
data = open(sys.argv[1], "rb").read()
recs = records(data)
assert len(recs) == 4, "%d records" % len(recs)
names = recs[1].decode().split("\r\n")[:-1]
assert names[:3] == ["OVImage0.jpg", "OVImage1.jpg", "OVImage2.ovp"], names
PY
echo "built: $(stat -c %s "$WORK/out/Sea.scr") bytes, three files"

# 4. The built screensaver plays full screen and closes on a key.
"$WORK/out/Sea.scr" /S &
pid=$!
wid=$(other_window) || fail "Sea.scr /S showed no window"
painted "$wid" "$WORK/saver.png" || fail "Sea.scr painted nothing"
xdotool windowfocus --sync "$wid" key a
ended "$pid" || fail "Sea.scr did not close on a key"
pid=
echo "PASS"
