#!/usr/bin/env bash
# End-to-end run of a slideshow screensaver built by the creator's tool, on
# a virtual display.
#
#   ovcsaver_e2e.sh OVCSAVER CREATOR_TOOL MAKE_CREATOR_SHOW COOLBLUE.oui
#
# A creator's folder gets OVCSaver as "OVCreatorPro.dat" and GUI/CoolBlue.oui;
# a hand-made "Sea.ovc" (a.jpg, b.OVP whose sound is the common rain.wav,
# c.bmp, x.mp3, a preview picture) is built into "Sea.scr". Then:
#  - the build: four records, bare stored names, no "Warnings.txt";
#  - "Sea.scr /S": a window named " ", the pictures in turn, the water
#    moves, a key closes it, nothing is left in the temporary folder;
#  - two copies at once keep their own files;
#  - "Sea.scr /C" shows a window captioned "Sea - Settings" exactly; closing
#    it writes the user's "Sea.ini" (in the data folder's
#    Velmora/Screensavers followed by the screensaver's folder), which a
#    later "/S" follows; started as "Sea.exe" it writes nothing;
#  - "/P <window>" draws the preview picture;
#  - the bare program says it carries no slideshow, and so does one that
#    names 2,000,000 files for one stored file, writing no file per name;
#  - a request to end while 200,000 files unpack ends "/S" and "/P" at once;
#  - a build without the template fails in plain words and keeps the older
#    "Sea.scr".
# Exits 77 (skipped) where xvfb-run, python3 or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool xprop import convert compare identify xwininfo python3
    [ $# -eq 4 ] || { echo "usage: $0 OVCSAVER CREATOR_TOOL MAKE_CREATOR_SHOW COOLBLUE.oui"; exit 2; }
    make_work
    mkdir -p "$WORK/pf/Velmora/OVCreatorPro/GUI" "$WORK/out"
    cp "$1" "$WORK/pf/Velmora/OVCreatorPro/OVCreatorPro.dat"
    cp "$4" "$WORK/pf/Velmora/OVCreatorPro/GUI/CoolBlue.oui"
    "$3" "$WORK" "$WORK/pf/Velmora/Common"
    on_virtual_display 800x600 ORVANE_PROGRAM_FILES="$WORK/pf" XDG_DATA_HOME="$WORK/xdg" "$0" --inside "$WORK" "$2"
    exit $?
fi

WORK=$2
TOOL=$3
CREATOR="$ORVANE_PROGRAM_FILES/Velmora/OVCreatorPro"
PRIVATE_TMP=$(private_tmp)
SCR="$WORK/out/Sea.scr"
SETTINGS="$XDG_DATA_HOME/Velmora/Screensavers$WORK/out/Sea.ini"  # the user's, for "Sea.scr"
# The first visible window of a process; prints its id.
window_of_pid() {
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    return 1
}
# Screenshots 0.3 s apart into $WORK/$1-N.png, their pixel signatures one a
# line in $WORK/$1.sigs: $2 of them, or with a third argument (a Python check
# of the signatures file) until the check passes, at most $2.
screenshots() {
    : > "$WORK/$1.sigs"
    for i in $(seq -w 1 "$2"); do
        import -window root "$WORK/$1-$i.png"
        identify -format '%#\n' "$WORK/$1-$i.png" >> "$WORK/$1.sigs"
        if [ -n "${3:-}" ] && python3 -c "$3" "$WORK/$1.sigs" >/dev/null 2>&1; then return 0; fi
        [ "$i" -lt "$2" ] && sleep 0.3
    done
    [ -z "${3:-}" ]
}

# 1. The build.
out=$("$TOOL" build "$WORK/Sea.ovc" "$SCR") || fail "the build failed: $out"
echo "build: $out"
[ "$out" = "File Sea.scr succesfully created with 0 warnings." ] || fail "the build reported \"$out\""
for warnings in "$CREATOR/Warnings.txt" "$XDG_DATA_HOME/Velmora/OVCreatorPro/Warnings.txt"; do
    [ ! -e "$warnings" ] || fail "Warnings.txt was written: $(cat "$warnings")"
done
[ -x "$SCR" ] || fail "Sea.scr cannot be run"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$SCR" "$WORK" <<'PY' || fail "the records of Sea.scr are not as built"
import sys
from saver_records import records
data = open(sys.argv[1], "rb").read()
work = sys.argv[2].encode()
recs = records(data)
assert len(recs) == 4, "%d records" % len(recs)
names = recs[1].decode().split("\r\n")
assert names[-1] == "", "the name list does not end in CR LF"
assert names[:-1] == ["OVImage0.jpg", "OVImage1.OVP", "OVImage2.bmp", "rain.wav", "OVMusic0.mp3", "preview.jpg"], names
stored = records(recs[2])
assert len(stored) == 6 and stored[0][:2] == b"\xff\xd8" and stored[2][:2] == b"BM" and stored[3][:4] == b"RIFF"
for i in (0, 1):
    assert work not in recs[i], "record %d names a path of the building machine" % i
for text in (b"OVImage0.jpg", b"OVImage2.bmp", b"OVMusic0.mp3;"):
    assert text in recs[0], text
assert recs[3] == open(sys.argv[2] + "/pf/Velmora/OVCreatorPro/GUI/CoolBlue.oui", "rb").read()
PY
echo "build: four records, bare names, no warnings"

# 2. The slideshow: stills in turn, the water moving, a key closes it.
"$SCR" /S &
pid=$!
wid=$(window_of_pid "$pid") || fail "the slideshow window did not appear"
[ -n "$(ls -A "$PRIVATE_TMP")" ] || fail "nothing was unpacked"
# Named by the program's title, a blank, not after its file.
caption=$(caption_of "$wid")
[ "$caption" = " " ] || fail "the slideshow window is named \"$caption\", not \" \""
# Two still pictures and a moving one (the pictures change every 3 s).
in_turn='
import sys
sigs = open(sys.argv[1]).read().split()
stills = {a for a, b in zip(sigs, sigs[1:]) if a == b}
moving = [i for i, (a, b) in enumerate(zip(sigs, sigs[1:])) if a != b and a not in stills and b not in stills]
print("slideshow: %d screenshots, %d still pictures, %d changes inside a picture" % (len(sigs), len(stills), len(moving)))
assert len(stills) >= 2 and moving
'
screenshots show 60 "$in_turn" || true
xdotool windowfocus --sync "$wid" key a
ended "$pid" || { kill -KILL "$pid"; fail "the slideshow did not close on a key"; }
temp_is_empty || fail "files left after the slideshow: $(ls -AR "$PRIVATE_TMP")"
python3 -c "$in_turn" "$WORK/show.sigs" || fail "the slideshow did not show its pictures in turn with moving water"

# 3. Two copies at once: each has its own folder, and ending one leaves the
# other's files alone.
"$SCR" /S &
first=$!
window_of_pid "$first" >/dev/null || { kill "$first"; fail "the first copy showed no window"; }
"$SCR" /S &
second=$!
window_of_pid "$second" >/dev/null || { kill "$first" "$second"; fail "the second copy showed no window"; }
[ "$(ls -A "$PRIVATE_TMP" | wc -l)" -eq 2 ] || { kill "$first" "$second"; fail "the copies share a folder"; }
kill -TERM "$first"
ended "$first" || { kill -KILL "$first" "$second"; fail "the first copy did not end on request"; }
left=$(ls -A "$PRIVATE_TMP"/*/ | grep -c . || true)
kill -0 "$second" 2>/dev/null || fail "the second copy ended with the first"
[ "$left" -ge 6 ] || { kill "$second"; fail "the first copy took the second's files ($left left)"; }
kill -TERM "$second"
ended "$second" || { kill -KILL "$second"; fail "the second copy did not end on request"; }
temp_is_empty || fail "files left after two copies: $(ls -AR "$PRIVATE_TMP")"
echo "two copies: own folders, both emptied"

# 4. The settings window: closing it writes the user's Sea.ini.
"$SCR" /C &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Sea - Settings" | head -n 1) || true
[ -n "$wid" ] || fail "the settings window did not appear"
caption=$(caption_of "$wid")
[ "$caption" = "Sea - Settings" ] || fail "the settings window is captioned \"$caption\""
xdotool windowfocus --sync "$wid" key Escape
ended "$pid" || { kill -KILL "$pid"; fail "the settings window did not close"; }
[ -f "$SETTINGS" ] || fail "closing the settings window wrote no Sea.ini"
[ ! -e "$WORK/out/Sea.ini" ] || fail "the settings window wrote beside the screensaver"
temp_is_empty || fail "files left after the settings window: $(ls -AR "$PRIVATE_TMP")"
echo "settings: Sea.ini written"

# The session's request to end closes the settings window the normal way.
"$SCR" /C &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Sea - Settings\$" | head -n 1) || true
[ -n "$wid" ] || fail "the settings window did not appear"
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the settings window did not close on request"; }
temp_is_empty || fail "files left after the request to end: $(ls -AR "$PRIVATE_TMP")"
echo "settings: closed on request, temporary folder emptied"

# A later slideshow follows Sea.ini: only the picture at Index (c.bmp, blue).
python3 - "$SETTINGS" <<'PY'
import re, sys
text = open(sys.argv[1], newline="").read()
for key, value in (("ImageMode", "3"), ("Index", "2")):
    text, n = re.subn(r"(?m)^%s=.*$" % key, "%s=%s" % (key, value), text)
    if not n:
        text = re.sub(r"(?m)^\[Setting\]\r?$", "[Setting]\r\n%s=%s" % (key, value), text, count=1)
open(sys.argv[1], "w", newline="").write(text)
PY
"$SCR" /S &
pid=$!
wid=$(window_of_pid "$pid") || fail "the slideshow window did not appear"
painted "$wid" "$WORK/one-00.png" || fail "the slideshow painted no picture"
screenshots one 4
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the slideshow did not end on request"; }
[ "$(sort -u "$WORK/one.sigs" | wc -l)" -eq 1 ] || fail "the slideshow did not stay on the chosen picture"
blue=$(convert "$WORK/one-1.png" -format "%[fx:mean.b > 2 * mean.r]" info:)
[ "$blue" = 1 ] || fail "the chosen picture is not c.bmp"
echo "settings: a later slideshow shows only the chosen picture"

# Started as "Sea.exe": the window shows, nothing is written.
mkdir "$WORK/exe"
cp "$SCR" "$WORK/exe/Sea.exe"
"$WORK/exe/Sea.exe" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Sea - Settings\$" | head -n 1) || true
[ -n "$wid" ] || fail "Sea.exe showed no settings window"
xdotool windowfocus --sync "$wid" key Escape
ended "$pid" || { kill -KILL "$pid"; fail "Sea.exe did not close"; }
[ "$(ls -A "$WORK/exe")" = "Sea.exe" ] || fail "Sea.exe wrote files: $(ls -A "$WORK/exe")"
[ ! -e "$XDG_DATA_HOME/Velmora/Screensavers$WORK/exe" ] || fail "Sea.exe wrote the user's files"
echo "settings: Sea.exe writes nothing"

# 5. The still preview into a window given by its id (the root window).
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool search --onlyvisible --name . >/dev/null 2>&1 || true
timeout 10 "$SCR" /P "$root"
import -window root "$WORK/preview.png"
red=$(convert "$WORK/preview.png" -format "%[fx:mean.r > 2 * mean.b]" info:)
[ "$red" = 1 ] || fail "the preview drew nothing"
temp_is_empty || fail "files left after the preview: $(ls -AR "$PRIVATE_TMP")"
echo "preview: drawn"

# 6. A program without a whole slideshow: "/S" says so in plain words (never
# an internal list place) and ends with status 1 once the message is
# answered, leaving no file.
no_slideshow() {  # PROGRAM WHAT
    "$1" /S 2> "$WORK/no-slideshow.err" &
    local pid=$! wid
    wid=$(window_of_pid "$pid") || fail "no message about $2"
    xdotool windowfocus --sync "$wid" key Return
    ended "$pid" 100 || { kill -KILL "$pid"; fail "$2 did not end once its message was answered"; }
    [ "$ENDED_STATUS" -eq 1 ] || fail "$2 ended with status $ENDED_STATUS"
    grep -q "carries no slideshow" "$WORK/no-slideshow.err" || fail "the message was \"$(cat "$WORK/no-slideshow.err")\""
    ! grep -qi "index" "$WORK/no-slideshow.err" || fail "the message names an index: $(cat "$WORK/no-slideshow.err")"
    temp_is_empty || fail "files left by $2: $(ls -AR "$PRIVATE_TMP")"
    echo "$2: $(cat "$WORK/no-slideshow.err")"
}
BARE="$WORK/Bare.scr"
cp "$CREATOR/OVCreatorPro.dat" "$BARE"
no_slideshow "$BARE" "a file without a slideshow"
# "/P" ends at once.
timeout 3 "$BARE" /P "$root" || fail "\"/P\" without a slideshow did not end at once"
temp_is_empty || fail "files left by \"/P\" without a slideshow: $(ls -AR "$PRIVATE_TMP")"
# Cut in the middle of its payload.
CUT="$WORK/Cut.scr"
program=$(stat -c %s "$CREATOR/OVCreatorPro.dat")
head -c $(( program + ($(stat -c %s "$SCR") - program) / 2 )) "$SCR" > "$CUT"
chmod +x "$CUT"
no_slideshow "$CUT" "a slideshow cut in the middle"

# Two slideshows made of Sea.scr's records: Many.scr stores 200,000 small
# files; Names.scr names 2,000,000 files for one stored file (its count
# claims them all).
MANY="$WORK/Many.scr"
NAMES="$WORK/Names.scr"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" \
    python3 - "$SCR" "$CREATOR/OVCreatorPro.dat" "$MANY" "$NAMES" <<'PY'
import sys
from saver_records import container, records
recs = records(open(sys.argv[1], "rb").read())
program = open(sys.argv[2], "rb").read()
def names(n):
    return b"".join(b"p%d.jpg\r\n" % i for i in range(n))
n = 200000
open(sys.argv[3], "wb").write(program + container([recs[0], names(n), container([b"x"] * n), recs[3]]))
n = 2000000
open(sys.argv[4], "wb").write(program + container([recs[0], names(n), container([b"x"], n), recs[3]]))
PY
chmod +x "$MANY" "$NAMES"

# A request to end while 200,000 stored files unpack ends the program at
# once and leaves no folder, under "/S" and under "/P" alike.
for args in "/S" "/P $root"; do
    # shellcheck disable=SC2086
    "$MANY" $args &
    pid=$!
    for _ in $(seq 250); do
        ls "$PRIVATE_TMP"/Many.~*/p0.jpg >/dev/null 2>&1 && break
        sleep 0.02
    done
    unpacked=$(ls "$PRIVATE_TMP"/Many.~*/ 2>/dev/null | wc -l)
    start=$(date +%s%N)
    kill -TERM "$pid"
    ended "$pid" || { kill -KILL "$pid"; fail "\"$args\": the request to end was not acted on while unpacking"; }
    echo "\"$args\": request to end while unpacking ($unpacked files there): ended after $(( ($(date +%s%N) - start) / 1000000 )) ms"
    temp_is_empty || fail "\"$args\": files left after the request to end: $(ls -A "$PRIVATE_TMP")"
done

# 2,000,000 names for one stored file are damage: "/C" says so in plain
# words within 8 s, having written at most 1,000 files on the way; a
# request to end then ends it within 2 s and leaves nothing.
start=$(date +%s%N)
"$NAMES" /C 2> "$WORK/names.err" &
pid=$!
until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 ||
    [ $(( $(date +%s%N) - start )) -ge 8000000000 ]; do
    sleep 0.1
done
files=$(find "$PRIVATE_TMP" -type f 2>/dev/null | wc -l)
[ "$files" -le 1000 ] || { kill -KILL "$pid"; fail "2,000,000 names: $files files unpacked"; }
kill -TERM "$pid"
ended "$pid" 20 || { kill -KILL "$pid"; fail "2,000,000 names: the request to end was not acted on within 2 s"; }
temp_is_empty || fail "2,000,000 names: files left: $(ls -A "$PRIVATE_TMP" | head)"
grep -q "carries no slideshow" "$WORK/names.err" || fail "2,000,000 names: the message was \"$(cat "$WORK/names.err")\""
echo "2,000,000 names for one stored file: $files files unpacked, said in plain words, ended on request"

# 7. A build without the template fails in plain words; Sea.scr stays.
before=$(md5sum < "$SCR")
mv "$CREATOR/OVCreatorPro.dat" "$WORK/template.dat"
if out=$("$TOOL" build "$WORK/Sea.ovc" "$SCR" 2>&1); then fail "a build without the template succeeded"; fi
echo "no template: $out"
case "$out" in *"File OVCreatorPro.dat not found."*) ;; *) fail "the message was \"$out\"" ;; esac
[ "$(md5sum < "$SCR")" = "$before" ] || fail "the older Sea.scr was changed"
echo "PASS"
