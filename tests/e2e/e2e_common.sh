# Shell helpers of the end-to-end runs (sourced).

# Waits up to 3 s for the process to end; true when it did.
ended() {
    for _ in $(seq 30); do
        kill -0 "$1" 2>/dev/null || { wait "$1" || true; return 0; }
        sleep 0.1
    done
    return 1
}
# Waits for a visible window whose caption matches; prints its id.
window_named() { timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# The caption a window manager shows (the window's _NET_WM_NAME).
caption_of() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
# Opens a menu of a program's window by its key (alt+f, alt+b...), the
# window focused first, and waits until its pop-up shows: a new visible
# window of the program's class.
open_menu() {  # window-id class key
    local before after
    xdotool windowfocus --sync "$1"
    before=$(xdotool search --onlyvisible --class "$2" 2>/dev/null | sort)
    xdotool key --window "$1" "$3"
    for _ in $(seq 50); do
        after=$(xdotool search --onlyvisible --class "$2" 2>/dev/null | sort)
        [ -n "$(comm -13 <(echo "$before") <(echo "$after"))" ] && return 0
        sleep 0.1
    done
    return 1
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
