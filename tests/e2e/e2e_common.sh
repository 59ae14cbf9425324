# Shell helpers of the end-to-end runs (sourced).

# Waits up to 3 s for the process to end; true when it did.
ended() {
    for _ in $(seq 30); do
        kill -0 "$1" 2>/dev/null || { wait "$1" || true; return 0; }
        sleep 0.1
    done
    return 1
}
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
