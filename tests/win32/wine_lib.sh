# Sourced by the Windows tests under wine: setting up a prefix and giving a
# window the keyboard focus. The sourcing script runs under `set -euo pipefail`.

# Sets up a fresh prefix in $WINEPREFIX (made empty first), with neither Mono
# nor Gecko, whose installers would ask; returns 1 when wine cannot. Setting
# up a prefix now and then fails on a loaded machine; a fresh try helps.
wine_prepare_prefix() {
    export WINEDLLOVERRIDES="mscoree,mshtml="
    local attempt
    for attempt in 1 2 3; do
        rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
        if timeout 180 wineboot -i >/dev/null 2>&1; then
            # wine's desktop process keeps the display it started with; the
            # tests start afresh once this wineserver has ended.
            timeout 60 wineserver -w
            return 0
        fi
        wineserver -k >/dev/null 2>&1 || true
    done
    return 1
}

# Gives the window $wid the keyboard focus, as a window manager (or Windows
# itself) does for a program's first window: without one nobody does, and
# wine passes keys only to a window that has it. Fails the test via window_fail.
wine_give_focus() {
    for _ in $(seq 50); do
        if xdotool windowfocus "$wid" 2>/dev/null; then
            sleep 0.5  # wine maps and settles the window, then the focus must still be there
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
        fi
        sleep 0.1
    done
    window_fail "window $wid never took the focus"
}
