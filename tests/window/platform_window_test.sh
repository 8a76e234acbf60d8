#!/usr/bin/env bash
# The SDL backend in a real window under its own Xvfb: the picture drawn is
# the picture shown, and keys, clicks, the wheel, held keys and the close
# button sent by xdotool and Xlib arrive as the program's key texts and
# mouse readings (echoed by the sdl_echo tool).
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/echo_checks.sh"
caption='Wrenbay echo'
window_need_built "$echo_tool" "$close_tool"
window_need_installed xev xprop "$convert"

out=$work/app.out  # what sdl_echo writes
window_start_xvfb

# Waits until sdl_echo has written exactly this line.
wait_line() {
    window_wait_until grep -qxF "$1" "$out" || window_fail "no line '$1' from sdl_echo"
}

# The lines written since the mark, those starting with the given word only.
mark() { wc -l <"$out"; }
lines_since() { tail -n +$(($1 + 1)) "$out" | grep "^$2 " || true; }

expect_lines() {  # mark word expected-lines...
    local since=$1 word=$2
    shift 2
    local expected actual
    expected=$(printf '%s\n' "$@")
    actual=$(lines_since "$since" "$word")
    [ "$actual" = "$expected" ] || window_fail "$word lines differ; expected:
$expected
got:
$actual"
}

# Starts sdl_echo with the arguments and sets wid to its window.
start_echo() {
    window_start_app "$caption" "$echo_tool" "$@"
    wait_line ready
}

close_and_expect_exit() {
    "$close_tool" "$wid" || window_fail "send_close could not reach window $wid"
    wait_line "key 255 107"
    wait_line closed
    window_expect_exit "the close button"
}

# ---- the main screen: picture, keys, held keys, mouse, close button

start_echo screen 400 300 120
window_expect_geometry 400 300
window_expect_pixels "30 25 #FF0000" "80 25 #00FF00" "130 25 #0000FF" \
    "10 10 #FF0000" "49 39 #FF0000" "9 9 #000000" "50 40 #000000" "54 25 #000000" \
    "390 290 #00FFFF" "399 299 #00FFFF" "389 289 #000000" "200 200 #000000"
# The text shows exactly the glyphs' set pixels, and nothing else is yellow.
glyph_pixels=$(sed -n 's/^glyph-pixels //p' "$out")
[ "$glyph_pixels" -gt 0 ] || window_fail "no glyph pixels reported"
text_pixels=$("$convert" "$work/shot.png" -crop 56x16+10+50 +repage -depth 8 txt:- | grep -c '#FFFF00' || true)
all_yellow=$("$convert" "$work/shot.png" -depth 8 txt:- | grep -c '#FFFF00' || true)
[ "$text_pixels" = "$glyph_pixels" ] && [ "$all_yellow" = "$glyph_pixels" ] ||
    window_fail "text pixels: $text_pixels in its cells, $all_yellow in all, expected $glyph_pixels"

# Covered by another window and uncovered, the window shows its frame again
# at once, though an idle program presents nothing new.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xev -geometry "400x300+$X+$Y" >/dev/null 2>&1 &
cover_pid=$!
timeout 20 xdotool search --sync --name '^Event Tester$' >/dev/null || window_fail "the covering window did not appear"
# True when the screen shows the colour at the red box's place.
screen_at_red_box_is() {  # #RRGGBB|other
    local got
    window_screenshot "$work/root.png" root || return 1
    got=$(window_pixel "$work/root.png" $((X + 30)) $((Y + 25)))
    if [ "$1" = other ]; then [ "$got" != "#FF0000" ]; else [ "$got" = "$1" ]; fi
}
window_wait_until screen_at_red_box_is other || window_fail "the covering window does not cover the picture"
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
window_wait_until screen_at_red_box_is "#FF0000" || window_fail "the uncovered window was not repainted"

# Keys reach the window under the pointer; no window manager gives focus.
xdotool mousemove --window "$wid" 50 60
wait_line "mouse 50 60 0 0"

m=$(mark)
xdotool key a b shift+a 1 space ctrl+a ctrl+q Return KP_Enter Escape BackSpace Tab \
    Up Down Left Right Home End Delete eacute
wait_line "key 130"
expect_lines "$m" key "key 97" "key 98" "key 65" "key 49" "key 32" "key 1" "key 17" "key 13" "key 13" \
    "key 27" "key 8" "key 9" "key 255 72" "key 255 80" "key 255 75" "key 255 77" "key 255 71" \
    "key 255 79" "key 255 83" "key 130"

echo_check_held_keys

echo_check_buttons_and_wheel

# Outside the window all four read -1; back inside, the wheel count is kept.
eval "$(xdotool getwindowgeometry --shell "$wid")"
if [ "$X" -gt 5 ]; then xdotool mousemove $((X - 5)) 5; else xdotool mousemove $((X + WIDTH + 5)) 5; fi
wait_line "mouse -1 -1 -1 -1"
xdotool mousemove --window "$wid" 399 299
wait_line "mouse 399 299 -1 0"

close_and_expect_exit

# ---- the 320 x 200 message screen, shown scaled by 2

echo_check_message_screen_320

# ---- the 640 x 480 message screen

start_echo message 640 120
window_expect_geometry 640 480
window_expect_pixels "30 25 #FF0000" "639 479 #00FFFF" "629 469 #000000"
close_and_expect_exit

# ---- waitKey, and a long sleep that a key ends early, the key staying

start_echo waits 120
xdotool mousemove --window "$wid" 20 20
sleep 0.3  # a while in which nothing may happen
[ -z "$(grep '^waited' "$out" || true)" ] || window_fail "waitKey returned before any key"
xdotool key w
wait_line "waited 119"
wait_line sleeping
xdotool key Down
wait_line slept
wait_line "key 255 80"
close_and_expect_exit

# ---- keys typed while the program is busy wait, up to 64; the close
# button is kept even then

start_echo busy "$work/wake" 120
xdotool mousemove --window "$wid" 20 20
wait_line busy
xdotool key --delay 5 $(printf 'a %.0s' $(seq 80))
# The keys and the close request are all with the X server before the wake
# file exists, so the program meets them in one pump.
"$close_tool" "$wid" || window_fail "send_close could not reach window $wid"
touch "$work/wake"
wait_line closed
[ "$(lines_since 0 key | grep -c '^key 97$')" = 64 ] || window_fail "expected 64 of 80 keys kept, got $(lines_since 0 key | grep -c '^key 97$')"
[ "$(lines_since 0 key | tail -1)" = "key 255 107" ] || window_fail "the close button was not kept after a full key queue"
window_expect_exit "the close button"

# ---- a window larger than the desktop keeps its top-left corner on it

echo_check_large_window_corner

# ---- buttons read late keep the Shift and Ctrl of their moment

rm -f "$work/wake"
echo_check_late_buttons_keep_their_modifiers "$work/wake" "$work/wake"

echo "platform window test: all checks passed"
