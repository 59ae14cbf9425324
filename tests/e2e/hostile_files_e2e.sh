#!/usr/bin/env bash
# End-to-end runs of the players on files made to stop them, on a virtual
# display.
#
#   hostile_files_e2e.sh OVSCR RILLSAVER MAKE_SCREENSAVER MAKE_WATER_PROJECT
#
#  - "OVScr /S" whose music list names a named pipe (FIFO) shows its window
#    and ends within 2 s of the session's termination request;
#  - the windowed viewer of a project whose title is 16 MB shows a window
#    with the title's start as its caption and keeps running until it is
#    asked to end.
# Exits 77 (skipped) where xvfb-run or the X tools are missing.
set -euo pipefail

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
if [ "${1:-}" != "--inside" ]; then
    need_tools xvfb-run xdotool xprop
    [ $# -eq 4 ] || { echo "usage: $0 OVSCR RILLSAVER MAKE_SCREENSAVER MAKE_WATER_PROJECT"; exit 2; }
    make_work
    mkdir -p "$WORK/windows" "$WORK/programs"
    "$4" "$WORK/lake.ovp" "$WORK/brook.wav"
    "$4" "$WORK/long.ovp" "$WORK/brook.wav" $((16 << 20))
    "$3" "$WORK/long.ovp" "$WORK/Long.exe" "$2" >/dev/null
    mkfifo "$WORK/music.mp3"
    printf '[CONFIG]\r\nMUSIC=1\r\nSOUND=0\r\n\r\n[MUSICLIST]\r\n%s=\r\n\r\n[CATALOG]\r\n%s=\r\n' \
        "$WORK/music.mp3" "$WORK/lake.ovp" >"$WORK/windows/Orvane.ini"
    on_virtual_display 800x600 ORVANE_WINDOWS_DIR="$WORK/windows" ORVANE_PROGRAM_FILES="$WORK/programs" \
        "$0" --inside "$WORK" "$1"
    exit $?
fi

WORK=$2
OVSCR=$3
fail() { echo "FAIL: $*"; exit 1; }
# 1. The full-screen player with a pipe in its music list.
"$OVSCR" /S &
pid=$!
wid=$(window_of_pid "$pid") || true
[ -n "$wid" ] || { kill -KILL "$pid"; fail "the player's window did not appear"; }
kill -TERM "$pid"
ended "$pid" 20 || { kill -KILL "$pid"; fail "the player did not end within 2 s of the termination request"; }
echo "player with a pipe as music: ended on request"

# 2. The viewer of a project with a 16 MB title.
"$WORK/Long.exe" &
pid=$!
wid=$(window_of_pid "$pid") || true
[ -n "$wid" ] || { kill -KILL "$pid"; fail "the viewer's window did not appear"; }
# The caption is set once the project is loaded.
caption=
for _ in $(seq 100); do
    caption=$(caption_of "$wid" 2>/dev/null) || true
    case "$caption" in E2E\ Lakexxx*) break ;; esac
    kill -0 "$pid" 2>/dev/null || fail "the viewer ended by itself"
    sleep 0.1
done
case "$caption" in
E2E\ Lakexxx*) ;;
*) kill -KILL "$pid"; fail "the viewer's caption does not start with the title" ;;
esac
# It keeps running for 4 s (a viewer that breaks its display connection ends
# in the first second).
for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || fail "the viewer ended by itself"
    sleep 0.1
done
kill -TERM "$pid"
ended "$pid" || { kill -KILL "$pid"; fail "the viewer did not close on request"; }
echo "viewer with a 16 MB title: caption of ${#caption} characters, still running after 4 s"
echo "PASS"
