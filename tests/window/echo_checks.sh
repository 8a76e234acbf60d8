# Checks shared by the window tests of the echo programs (sdl_echo and
# win32_echo): sourced after the caller has defined mark, lines_since,
# wait_line and expect_lines over the program's output (and start_echo and
# close_and_expect_exit for the message screen), with the pointer at (50, 60)
# of the window $wid.

# Waits until the last line starting with the word since the mark is this line.
echo_wait_last_line() {  # mark word line
    window_wait_until echo_last_line_is "$@" || window_fail "the last $2 line is not '$3': $(lines_since "$1" "$2" | tail -1)"
}
echo_last_line_is() { [ "$(lines_since "$1" "$2" | tail -1)" = "$3" ]; }

# Held Shift and Ctrl keys by X keycode (xdotool would press Shift_L along
# with Shift_R): 50 Shift_L, 62 Shift_R, 37 Control_L, 105 Control_R.
echo_check_held_keys() {
    local m held keycode scan
    m=$(mark)
    for held in "50 42" "62 54" "37 29" "105 29"; do
        read -r keycode scan <<<"$held"
        xdotool keydown "$keycode"
        wait_line "held $scan 1"
        xdotool keyup "$keycode"
        echo_wait_last_line "$m" held "held $scan 0"
    done
    expect_lines "$m" held "held 42 1" "held 42 0" "held 54 1" "held 54 0" "held 29 1" "held 29 0" "held 29 1" "held 29 0"
    [ -z "$(lines_since "$m" key)" ] || window_fail "held modifiers typed keys: $(lines_since "$m" key)"
}

# Buttons: a quick click is still seen once; the wheel away from the user rises.
echo_check_buttons_and_wheel() {
    local m
    m=$(mark)
    # Each click's release is read before the next press.
    local button since
    for button in 1 3 2; do
        since=$(mark)
        xdotool click "$button"
        echo_wait_last_line "$since" mouse "mouse 50 60 0 0"
    done
    xdotool mousedown 1; wait_line "mouse 50 60 0 1"
    xdotool mousedown 3; wait_line "mouse 50 60 0 3"
    xdotool mousemove --window "$wid" 70 80; wait_line "mouse 70 80 0 3"
    xdotool mouseup 1;   wait_line "mouse 70 80 0 2"
    xdotool mouseup 3;   wait_line "mouse 70 80 0 0"
    xdotool click 4; wait_line "mouse 70 80 1 0"
    xdotool click 4; wait_line "mouse 70 80 2 0"
    xdotool click 5; wait_line "mouse 70 80 1 0"
    xdotool click 5; wait_line "mouse 70 80 0 0"
    xdotool click 5; wait_line "mouse 70 80 -1 0"
    expect_lines "$m" mouse "mouse 50 60 0 1" "mouse 50 60 0 0" "mouse 50 60 0 2" "mouse 50 60 0 0" \
        "mouse 50 60 0 4" "mouse 50 60 0 0" "mouse 50 60 0 1" "mouse 50 60 0 3" "mouse 70 80 0 3" \
        "mouse 70 80 0 2" "mouse 70 80 0 0" "mouse 70 80 1 0" "mouse 70 80 2 0" \
        "mouse 70 80 1 0" "mouse 70 80 0 0" "mouse 70 80 -1 0"
}

# The 320 x 200 message screen: a window of twice its size whose pointer
# readings are halved back to screen pixels.
echo_check_message_screen_320() {
    start_echo message 320 120
    window_expect_geometry 640 400
    window_expect_pixels "60 50 #FF0000" "20 20 #FF0000" "99 79 #FF0000" "19 19 #000000" "100 80 #000000" \
        "639 399 #00FFFF" "620 380 #00FFFF" "619 379 #000000"
    xdotool mousemove --window "$wid" 101 61
    wait_line "mouse 50 30 0 0"
    xdotool mousemove --window "$wid" 639 399
    wait_line "mouse 319 199 0 0"
    xdotool key x
    wait_line "key 120"
    close_and_expect_exit
}

# A click and then Shift, all while the program reads no input: read late,
# the press and the release come in order with the pointer and keys of their
# moment, and only the reading after them has Shift. $1 is the wake file as
# the echo program names it, $2 as this script does.
echo_check_late_buttons_keep_their_modifiers() {
    local m
    start_echo busy "$1" 120
    xdotool mousemove --window "$wid" 30 40
    wait_line busy
    m=$(mark)
    # The program shows nothing while it reads nothing: these pauses only
    # keep the click apart from the Shift, and the Shift held before it wakes.
    xdotool mousedown 1
    xdotool mouseup 1
    sleep 0.1
    xdotool keydown 50  # Shift_L
    sleep 0.3
    touch "$2"
    wait_line awake
    wait_line "mouse 30 40 0 0 shift"
    xdotool keyup 50
    echo_wait_last_line "$m" mouse "mouse 30 40 0 0"
    expect_lines "$m" mouse "mouse 30 40 0 1" "mouse 30 40 0 0" "mouse 30 40 0 0 shift" "mouse 30 40 0 0"
    close_and_expect_exit
}

# A main screen larger than the 1280 x 1024 desktop: the window's top-left
# corner, with its caption and close button, stays on the desktop (Windows
# itself keeps a window within the desktop's size and places it on it).
echo_check_large_window_corner() {
    start_echo screen 1920 1080 120
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ "$X" -lt 1280 ] && [ "$Y" -lt 1024 ] ||
        window_fail "a 1920 x 1080 window on a 1280 x 1024 desktop starts at $X, $Y"
    close_and_expect_exit
}
