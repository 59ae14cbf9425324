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
