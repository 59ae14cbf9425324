#!/usr/bin/env bash
# The playing programs measured on a real (virtual) display: CPU per shown
# frame, frames shown per second and peak memory.
#
#   bench/screen_cpu.sh [-s WxH] [-p PROJECT] [-q PROJECT2] BUILD [BUILD_BEFORE]
#
# BUILD is a build folder of this project (BUILD_BEFORE another one, for
# instance of an earlier commit, measured the same way for comparison). On
# an Xvfb display of the given size (default 3840x2160) the script starts,
# one after another:
#   standalone       the standalone screensaver "/S" built from PROJECT;
#   standalone_snow  the standalone screensaver "/S" of a 1920 x 1080
#                    project all water, distortion 10, 1000 snow flakes
#                    (the benchmark scene heavy_snow, made by the build's
#                    make_bench_project);
#   player           "OVScr /S" playing PROJECT alone, no picture change;
#   player_changes   "OVScr /S" changing between PROJECT and PROJECT2 every
#                    5 s with transitions;
#   ripples          for comparison, the "ripples" hack of the standard X
#                    screensavers (Debian package xscreensaver-data) on the
#                    root window with its own settings, once; its frames
#                    are counted by a small library preloaded into it that
#                    notes each picture it puts on the screen (built with
#                    the C compiler and the X headers);
# and for each waits 5 s, then measures for 20 s:
#   cpu_ms_per_frame  CPU time of all the program's threads (from
#                     /proc/PID/stat) per frame shown;
#   fps               frames shown per second (the programs count the frames
#                     their frame widget paints when ORVANE_FRAME_STATS is
#                     set and print the counts per second when they end);
#   x_cpu_ms_per_frame the X server's CPU per frame shown;
#   peak_mb           the program's peak resident memory (VmHWM).
# Sound and music are off; the projects are stretched to the screen.
# PROJECT defaults to the sample "sunsetlake.ovp" (no weather) and PROJECT2
# to "whitesandybeach.ovp", both made by the build's make_samples.
# The ratios between the runs are printed at the end, with the machine's
# load before the runs.
set -euo pipefail

SIZE=3840x2160
PROJECT=
PROJECT2=
WAIT_S=${WAIT_S:-5}
MEASURE_S=${MEASURE_S:-20}
while getopts "s:p:q:" opt; do
    case $opt in
        s) SIZE=$OPTARG ;;
        p) PROJECT=$(realpath "$OPTARG") ;;
        q) PROJECT2=$(realpath "$OPTARG") ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 [-s WxH] [-p PROJECT] [-q PROJECT2] BUILD [BUILD_BEFORE]"; exit 2; }
for tool in Xvfb realpath awk; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

BUILD=$(realpath "$1")
BEFORE=${2:+$(realpath "$2")}
TICKS=$(getconf CLK_TCK)

# The samples go where the programs look for their sounds.
COMMON="$WORK/programs/Velmora/Common"
if [ -z "$PROJECT" ] || [ -z "$PROJECT2" ]; then
    "$BUILD/samples/make_samples" "$COMMON" >/dev/null
    PROJECT=${PROJECT:-$COMMON/files/sunsetlake.ovp}
    PROJECT2=${PROJECT2:-$COMMON/files/whitesandybeach.ovp}
fi

# One display for every run.
mkfifo "$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 "${SIZE}x24" -nolisten tcp -noreset 3>"$WORK/displayfd" 2>/dev/null &
XVFB_PID=$!
read -r DISPLAY_NUMBER <"$WORK/displayfd"
export DISPLAY=":$DISPLAY_NUMBER"

# The ripples hack, and the library that counts the pictures it shows, in
# the lines the programs print with ORVANE_FRAME_STATS.
RIPPLES=${RIPPLES:-/usr/libexec/xscreensaver/ripples}
FRAME_COUNTER=
if [ ! -x "$RIPPLES" ]; then
    echo "the ripples hack is not installed (Debian package xscreensaver-data): no comparison with it"
elif ! command -v cc >/dev/null; then
    echo "no C compiler to build the frame counter for the ripples hack: no comparison with it"
else
    cat >"$WORK/frame_counter.c" <<'COUNTER'
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static long second = -1, count = 0;
static struct timespec start;

static void count_frame(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (second < 0) {
        start = now;
        second = 0;
    }
    const long s = (long)(now.tv_sec - start.tv_sec) - (now.tv_nsec < start.tv_nsec);
    if (s != second) {
        fprintf(stderr, "frames shown in second %ld: %ld\n", second, count);
        second = s;
        count = 0;
    }
    ++count;
}

Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
                  unsigned int ht, Bool e) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
    if (!real) real = dlsym(RTLD_NEXT, "XShmPutImage");
    count_frame();
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht, e);
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* i, int sx, int sy, int dx, int dy, unsigned int wd,
              unsigned int ht) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!real) real = dlsym(RTLD_NEXT, "XPutImage");
    count_frame();
    return real(d, w, gc, i, sx, sy, dx, dy, wd, ht);
}
COUNTER
    if cc -shared -fPIC -O2 -o "$WORK/frame_counter.so" "$WORK/frame_counter.c" -ldl 2>"$WORK/frame_counter.err"; then
        FRAME_COUNTER="$WORK/frame_counter.so"
    else
        echo "the frame counter for the ripples hack does not build (X headers missing?): no comparison with it"
    fi
fi

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# run NAME COMMAND...: starts the program, measures it, prints one line:
#   NAME cpu_ms_per_frame fps x_cpu_ms_per_frame peak_mb
run() {
    local name=$1
    shift
    local home="$WORK/$name"
    rm -rf "$home"
    mkdir -p "$home/tmp" "$home/run" "$home/programs"
    chmod 700 "$home/tmp" "$home/run"
    cp -r "$WORK/windows" "$home/windows" 2>/dev/null || mkdir -p "$home/windows"
    env TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/run" ORVANE_WINDOWS_DIR="$home/windows" \
        ORVANE_PROGRAM_FILES="$home/programs" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ORVANE_FRAME_STATS=1 \
        ${PRELOAD:+LD_PRELOAD="$PRELOAD"} "$@" 2>"$home/stderr" &
    local pid=$!
    sleep "$WAIT_S"
    kill -0 "$pid" 2>/dev/null || { echo "$name ended early:"; cat "$home/stderr"; return 1; }
    local c0 x0 c1 x1 hwm
    c0=$(cpu_ticks "$pid")
    x0=$(cpu_ticks "$XVFB_PID")
    sleep "$MEASURE_S"
    c1=$(cpu_ticks "$pid")
    x1=$(cpu_ticks "$XVFB_PID")
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    sleep 0.3  # the last second measured is written when the next begins
    kill -TERM "$pid"
    wait "$pid" || true
    # Frames painted in seconds WAIT_S .. WAIT_S + MEASURE_S - 1 after the start.
    # (lines "frames shown in second K: N"; older builds print one line
    # "frames shown per second: N0 N1 ..." when they end)
    local frames
    frames=$(awk -v a="$WAIT_S" -v n="$MEASURE_S" '
        /^frames shown in second [0-9]+:/ { k = $5 + 0; if (k >= a && k < a + n) s += $6; per = 1 }
        /^frames shown per second:/ { t = 0; for (i = 5 + a; i < 5 + a + n && i <= NF; ++i) t += $i; total = t }
        END { print per ? s + 0 : total + 0 }' "$home/stderr")
    [ -n "$frames" ] && [ "$frames" -gt 0 ] || { echo "$name: no frame count (ORVANE_FRAME_STATS)"; cat "$home/stderr"; return 1; }
    awk -v name="$name" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v f="$frames" -v t="$TICKS" -v s="$MEASURE_S" -v m="$hwm" \
        'BEGIN { printf "%-26s %8.2f %8.2f %8.2f %8.1f\n", name, c * 1000 / t / f, f / s, x * 1000 / t / f, m / 1024 }'
}

# measure LABEL BUILD: the three runs of one build.
measure() {
    local label=$1 build=$2
    # The standalone screensaver, stretched to the screen, without sound.
    local saver="$WORK/$label-saver"
    mkdir -p "$saver"
    ORVANE_PROGRAM_FILES="$WORK/programs" \
        "$build/tools/make_screensaver" "$PROJECT" "$saver/Bench.scr" "$build/rillsaver/RillSaver" >/dev/null
    printf '[Config]\r\nSpeed=100\r\nStretch=1\r\nProportional=0\r\nSound=0\r\n' >"$saver/Bench.ini"
    run "$label/standalone" "$saver/Bench.scr" /S
    ORVANE_PROGRAM_FILES="$WORK/programs" \
        "$build/tools/make_screensaver" "$SNOW_PROJECT" "$saver/Snow.scr" "$build/rillsaver/RillSaver" >/dev/null
    cp "$saver/Bench.ini" "$saver/Snow.ini"
    run "$label/standalone_snow" "$saver/Snow.scr" /S
    # The player on the same project, then changing pictures.
    mkdir -p "$WORK/windows"
    printf '[CONFIG]\r\nSTRETCH=1\r\nPROPORTIONAL=0\r\nRANDOM=0\r\nSEQUENTIAL=1\r\nSOUND=0\r\nMUSIC=0\r\nDIRECTX=0\r\nAUTOWALLPAPER=0\r\nRUN=%s\r\n[CATALOG]\r\n%s=1\r\n' \
        "$PROJECT" "$PROJECT" >"$WORK/windows/Orvane.ini"
    run "$label/player" "$build/player/OVScr" /S
    printf '[CONFIG]\r\nSTRETCH=1\r\nPROPORTIONAL=0\r\nRANDOM=1\r\nSEQUENTIAL=1\r\nDURATION=5\r\nTRANSITION EFFECT=1\r\nTransitionTime=2000\r\nSOUND=0\r\nMUSIC=0\r\nDIRECTX=0\r\nAUTOWALLPAPER=0\r\n[CATALOG]\r\n%s=1\r\n%s=1\r\n' \
        "$PROJECT" "$PROJECT2" >"$WORK/windows/Orvane.ini"
    run "$label/player_changes" "$build/player/OVScr" /S
    rm -rf "$WORK/windows"
}

# The project of water and snow, made at 1920 x 1080 by this build.
SNOW_PROJECT="$WORK/water_snow.ovp"
"$BUILD/bench/make_bench_project" heavy_snow 1920 1080 "$SNOW_PROJECT"

echo "display ${SIZE}, project $(basename "$PROJECT"), measured ${MEASURE_S} s after ${WAIT_S} s"
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) processors)"
printf '%-26s %8s %8s %8s %8s\n' run cpu_ms/f fps x_ms/f peak_mb
{
    measure now "$BUILD"
    if [ -n "$BEFORE" ]; then measure before "$BEFORE"; fi
    if [ -n "$FRAME_COUNTER" ]; then PRELOAD="$FRAME_COUNTER" run ripples "$RIPPLES" --root; fi
} | tee "$WORK/results"

# Ratios of one run.
awk '
    { cpu[$1] = $2; fps[$1] = $3; mem[$1] = $5 }
    END {
        print ""
        r("player / standalone, CPU per frame (goal <= 1.2)", cpu["now/player"], cpu["now/standalone"])
        r("player / standalone, peak memory (goal <= 1.5)", mem["now/player"], mem["now/standalone"])
        r("player changing pictures / standalone, peak memory", mem["now/player_changes"], mem["now/standalone"])
        r("standalone / ripples hack, CPU per frame (goal <= 0.3)", cpu["now/standalone"], cpu["ripples"])
        printf "%-58s %8.2f\n", "standalone, water and snow: CPU ms per frame (goal <= 33)", cpu["now/standalone_snow"]
        printf "%-58s %8.2f\n", "standalone, water and snow: fps (goal 30)", fps["now/standalone_snow"]
        printf "%-58s %8.2f\n", "player fps with a picture change every 5 s (goal 30)", fps["now/player_changes"]
        if ("before/standalone" in cpu) {
            r("standalone now / before, CPU per frame (goal <= 0.5)", cpu["now/standalone"], cpu["before/standalone"])
            r("player now / before, CPU per frame", cpu["now/player"], cpu["before/player"])
            r("player now / before, peak memory", mem["now/player"], mem["before/player"])
            r("player changing pictures now / before, peak memory", mem["now/player_changes"], mem["before/player_changes"])
            r("before: player / standalone, CPU per frame", cpu["before/player"], cpu["before/standalone"])
            printf "%-58s %8.2f\n", "player fps with a picture change every 5 s, before", fps["before/player_changes"]
        }
    }
    function r(text, a, b) { if (b > 0) printf "%-58s %8.2f\n", text, a / b }
' "$WORK/results"
