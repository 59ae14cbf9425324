# shellcheck shell=bash
# Shell helpers of the end-to-end runs (sourced).

# Ends the run as skipped (status 77) when a tool it needs is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
    done
}
# Makes the run's private working folder WORK with the temporary and
# runtime folders the programs demand (mode 0700); it goes when the run ends.
make_work() {
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/tmp" "$WORK/run"
    chmod 700 "$WORK/tmp" "$WORK/run"
}
# Runs a command on a virtual display of the given size (WxH) with the
# working folder's temporary, runtime, configuration, data and cache folders
# (nothing goes into the user's own), on X11 and with silent sound. Words
# NAME=value before the command go into its environment.
on_virtual_display() {
    local size=$1
    shift
    env TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" \
        XDG_CACHE_HOME="$WORK/cache" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 ${size}x24 -br -noreset -nolisten tcp" env "$@"
}

# Ends the run as failed, saying why and at which line of the script; the
# program the script started last ($pid, when set) is ended first.
fail() {
    echo "FAIL: $* (line ${BASH_LINENO[0]})"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits up to 3 s (or the tenths of a second given) for a process the
# script started to end; true when it did, with its exit status in
# ENDED_STATUS.
# shellcheck disable=SC2034  # ENDED_STATUS is read by the scripts
ended() {  # pid [tenths of a second]
    for _ in $(seq "${2:-30}"); do
        if ! kill -0 "$1" 2>/dev/null; then
            ENDED_STATUS=0
            wait "$1" || ENDED_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Waits up to 5 s until no visible window's name matches; true when none does.
gone() {  # name pattern
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 10 s for a visible window that xdotool's search finds with
# the criteria given; prints its id. Each look is a search of its own: one
# that meets a window being destroyed fails (an X error) and the next look
# goes on.
visible_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.1
    done
    return 1
}
# A visible window whose caption matches; of a process.
window_named() { visible_window --name "$1"; }
window_of_pid() { visible_window --pid "$1"; }
# The caption a window manager shows (the window's _NET_WM_NAME).
caption_of() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
# The visible windows of a program's class, sorted; a search that meets a
# window being destroyed (an X error) is made again.
windows_of_class() {
    local found
    for _ in $(seq 20); do
        found=$(xdotool search --onlyvisible --class "$1" 2>/dev/null) && [ -n "$found" ] && break
        sleep 0.05
    done
    echo "$found" | sort
}
# Opens a menu of a program's window by its key (alt+f, alt+b...), the
# window focused first, and waits until its pop-up shows: a new visible
# window of the program's class.
open_menu() {  # window-id class key
    local before
    xdotool windowfocus --sync "$1"
    before=$(windows_of_class "$2")
    xdotool key --window "$1" "$3"
    for _ in $(seq 50); do
        [ -n "$(comm -13 <(echo "$before") <(windows_of_class "$2"))" ] && return 0
        sleep 0.1
    done
    return 1
}
# The studio's working folder: WORK (make_work) with the samples made by
# MAKE_SAMPLES in its program-files folder "pf", a copy of the studio in
# "app" (its folder, recent list and settings are the copy's own) with
# TEMPLATE beside it as "GDScr.dat" when given, the folders "windows" and
# "out", and the sample "Sunset Lake" as "lake.ovp".
make_studio_work() {  # GALDRINSTUDIO MAKE_SAMPLES [TEMPLATE]
    make_work
    mkdir -p "$WORK/app" "$WORK/windows" "$WORK/out"
    "$2" "$WORK/pf/Velmora/Common" >/dev/null
    cp "$1" "$WORK/app/GaldrinStudio"
    [ -z "${3:-}" ] || cp "$3" "$WORK/app/GDScr.dat"
    cp "$WORK/pf/Velmora/Common/files/sunsetlake.ovp" "$WORK/lake.ovp"
}
# Starts the studio copied to $WORK/app with the arguments given, with job
# control (so that it gets SIGINT as a program started from a terminal
# does); its process in $pid, its main window's id in $wid, focused. The
# caller's fail ends the run when the window does not appear.
start_studio() {
    set -m
    "$WORK/app/GaldrinStudio" "$@" &
    pid=$!
    set +m
    wid=$(window_named "^Galdrin Studio") || true
    [ -n "$wid" ] || fail "the studio's window did not appear"
    xdotool windowfocus --sync "$wid"
}
# Waits up to 5 s for a file to exist; true when it does.
appeared() {
    for _ in $(seq 50); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 10 s until a window shows more than black (its first frame is
# painted); the last screenshot of it is left in the file given.
painted() {  # window id, screenshot file
    for _ in $(seq 50); do
        if import -window "$1" "$2" 2>/dev/null &&
            awk -v m="$(convert "$2" -format "%[fx:mean]" info:)" 'BEGIN { exit !(m > 0.05) }'; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# The programs' private temporary folder (in the run's TMPDIR), and whether
# it is empty: nothing a program unpacked is left behind.
private_tmp() { echo "$TMPDIR/orvane-$(id -u)"; }
temp_is_empty() { [ -z "$(ls -A "$(private_tmp)" 2>/dev/null)" ]; }

# Number of pixels that differ between two screenshots inside a rectangle.
diff_pixels() {  # a.png b.png WxH+X+Y
    convert "$1" -crop "$3" +repage "$WORK/ca.png"
    convert "$2" -crop "$3" +repage "$WORK/cb.png"
    compare -metric AE "$WORK/ca.png" "$WORK/cb.png" null: 2>&1 || true
}
# Screenshots of the screen, the first into $WORK/a.png, later ones into
# $WORK/b.png until more than 100 pixels of the rectangle have changed (at
# most about 10 s); prints how many had changed at the last one.
moving_pixels() {  # WxH+X+Y
    local changed=0
    import -window root "$WORK/a.png"
    for _ in $(seq 50); do
        import -window root "$WORK/b.png"
        changed=$(diff_pixels "$WORK/a.png" "$WORK/b.png" "$1")
        [ "$changed" -gt 100 ] && break
        sleep 0.2
    done
    echo "$changed"
}
