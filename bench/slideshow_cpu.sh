#!/usr/bin/env bash
# The creator's slideshow screensaver measured during its transitions on a
# real (virtual) display: frames shown per second and CPU.
#
#   bench/slideshow_cpu.sh [-s WxH] [-t MS] [-e EFFECTS] [-n COUNT] BUILD [FILE...]
#
# BUILD is a build folder of this project. The build's creator_tool builds
# a slideshow screensaver from the build's OVCSaver: two photo-like
# 1920 x 1080 pictures (or the pictures FILE... given: projects would
# animate between the transitions too, so that no second is quiet), changing
# every two seconds with a transition of MS milliseconds (default 6000, the
# longest the creator offers) of the effects EFFECTS (default "1", comma
# separated), stretched to the screen in window drawing, without sound or
# music. It runs as "/S" on an Xvfb display of the given size (default
# 1920x1080). For each of COUNT transitions (default 3) the script waits for
# a second in which the slideshow shows many frames (a transition runs),
# then measures the MEASURE_S seconds that follow (default 4, inside the
# transition):
#   fps               frames shown per second (the program counts the
#                     frames its frame widget paints when ORVANE_FRAME_STATS
#                     is set: "frames shown in second K: N");
#   cores             CPU time of all the program's threads per second of
#                     wall time (1.00 is one whole core);
#   cpu_ms_per_frame  the same per frame shown;
#   x_cores           the X server's CPU per second.
# Goal at 1920x1080: at most 65 frames a second and half a core.
# The machine's load (uptime) is printed before and after the runs.
set -euo pipefail

SIZE=1920x1080
TRANSITION_MS=6000
EFFECTS=1
COUNT=3
MEASURE_S=${MEASURE_S:-4}
# Seconds with at least this many frames are inside a transition (a still
# is painted once; between transitions a whole second passes without one).
BUSY_FRAMES=${BUSY_FRAMES:-8}
while getopts "s:t:e:n:" opt; do
    case $opt in
        s) SIZE=$OPTARG ;;
        t) TRANSITION_MS=$OPTARG ;;
        e) EFFECTS=$OPTARG ;;
        n) COUNT=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-s WxH] [-t MS] [-e EFFECTS] [-n COUNT] BUILD [FILE...]"; exit 2; }
for tool in Xvfb realpath awk; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 2; }
done
BUILD=$(realpath "$1")
shift
FILES=()
for f in "$@"; do FILES+=("$(realpath "$f")"); done
for program in ovcsaver/OVCSaver tools/creator_tool bench/make_slideshow_show; do
    [ -x "$BUILD/$program" ] || { echo "$BUILD/$program is missing (build it first)"; exit 2; }
done
COOLBLUE="$(dirname "$(realpath "$0")")/../creator-runtime/GUI/CoolBlue.oui"

WORK=$(mktemp -d)
XVFB_PID=
SAVER_PID=
cleanup() {
    [ -n "$SAVER_PID" ] && kill "$SAVER_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
TICKS=$(getconf CLK_TCK)

# The creator's folder (its runtime template and designed windows), the
# creator project and the screensaver built from it.
CREATOR="$WORK/programs/Velmora/OVCreatorPro"
mkdir -p "$CREATOR/GUI" "$WORK/show" "$WORK/tmp" "$WORK/run"
chmod 700 "$WORK/tmp" "$WORK/run"
cp "$BUILD/ovcsaver/OVCSaver" "$CREATOR/OVCreatorPro.dat"
cp "$COOLBLUE" "$CREATOR/GUI/CoolBlue.oui"
"$BUILD/bench/make_slideshow_show" "$WORK/show" "$TRANSITION_MS" "$EFFECTS" "${FILES[@]}"
ORVANE_PROGRAM_FILES="$WORK/programs" "$BUILD/tools/creator_tool" build "$WORK/show/Show.ovc" "$WORK/show/Show.scr" >/dev/null

mkfifo "$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 "${SIZE}x24" -nolisten tcp -noreset 3>"$WORK/displayfd" 2>/dev/null &
XVFB_PID=$!
read -r DISPLAY_NUMBER <"$WORK/displayfd"
export DISPLAY=":$DISPLAY_NUMBER"

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# The frames of second K, empty while that second is not written yet.
frames_in() { awk -v k="$1" '$1 == "frames" && $5 == k ":" { print $6 }' "$WORK/stderr"; }
# Waits (at most $2 s) until second $1 is written.
wait_second() {
    local tries=$(($2 * 10))
    while [ -z "$(frames_in "$1")" ] && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    [ -n "$(frames_in "$1")" ]
}

env TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" ORVANE_PROGRAM_FILES="$WORK/programs" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ORVANE_FRAME_STATS=1 \
    "$WORK/show/Show.scr" /S 2>"$WORK/stderr" &
SAVER_PID=$!

echo "load before: $(uptime)"
echo "display ${SIZE}, ${#FILES[@]} files (0: two 1920x1080 pictures), transition ${TRANSITION_MS} ms, effects ${EFFECTS}, measured ${MEASURE_S} s inside each transition"
printf '%-12s %8s %8s %10s %8s %s\n' transition fps cores cpu_ms/f x_cores inside
second=0
quiet_seen=1  # a second with few frames came since the last measurement
for n in $(seq "$COUNT"); do
    # The next second with many frames after a quiet one: a transition runs.
    while :; do
        kill -0 "$SAVER_PID" 2>/dev/null || { echo "the slideshow ended early:"; cat "$WORK/stderr"; exit 1; }
        wait_second "$second" 30 || { echo "no frame count (ORVANE_FRAME_STATS)"; cat "$WORK/stderr"; exit 1; }
        f=$(frames_in "$second")
        second=$((second + 1))
        if [ "$f" -lt "$BUSY_FRAMES" ]; then
            quiet_seen=1
        elif [ "$quiet_seen" = 1 ]; then
            break
        fi
    done
    # Seconds second .. second + MEASURE_S - 1 are measured.
    c0=$(cpu_ticks "$SAVER_PID")
    x0=$(cpu_ticks "$XVFB_PID")
    sleep "$MEASURE_S"
    c1=$(cpu_ticks "$SAVER_PID")
    x1=$(cpu_ticks "$XVFB_PID")
    last=$((second + MEASURE_S - 1))
    wait_second "$last" 10 || true
    frames=0
    inside=yes
    for k in $(seq "$second" "$last"); do
        f=$(frames_in "$k")
        f=${f:-0}
        frames=$((frames + f))
        [ "$f" -ge "$BUSY_FRAMES" ] || inside=no
    done
    awk -v n="$n" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v f="$frames" -v t="$TICKS" -v s="$MEASURE_S" -v inside="$inside" \
        'BEGIN { printf "%-12s %8.1f %8.2f %10.2f %8.2f %s\n", n, f / s, c / t / s, (f > 0 ? c * 1000 / t / f : 0), x / t / s, inside }' |
        tee -a "$WORK/results"
    second=$((last + 1))
    quiet_seen=0
done
awk '{ fps += $2; cores += $3; x += $5; n++ }
     END { if (n) printf "%-12s %8.1f %8.2f %10s %8.2f   (goal at 1920x1080: fps <= 65, cores <= 0.5)\n", "mean", fps / n, cores / n, "", x / n }' \
    "$WORK/results"
echo "load after:  $(uptime)"
