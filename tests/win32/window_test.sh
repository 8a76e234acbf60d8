#!/usr/bin/env bash
# The Windows programs in real windows under wine and their own Xvfb: the echo
# program's picture, keys, held keys, mouse, scaled message screen, waits and
# close button; then wrenbay.exe on a generated game folder, whose first frame
# equals the headless rendering and which ends with status 0 on Esc and on the
# close button, rewriting wrenbay.cfg.
#   WRENBAY_WINDOWS_BUILD  the cross build (app/wrenbay.exe, tests/win32/win32_echo.exe)
#   WRENBAY_HOST_BUILD     a Linux build with tools/sample, headless_frame, send_close
#   WINEPREFIX             a prepared wine prefix
set -euo pipefail

windows=${WRENBAY_WINDOWS_BUILD:?WRENBAY_WINDOWS_BUILD must name the cross build}
host=${WRENBAY_HOST_BUILD:?WRENBAY_HOST_BUILD must name the Linux build}
windows=$(cd "$windows" && pwd)
host=$(cd "$host" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name a prepared wine prefix}"
export WINEDEBUG=-all
# The Linux helpers, the work folder, Xvfb, screenshots and checks come from
# the window test library; the programs under test are the Windows ones.
WRENBAY_BUILD_DIR=$host
source "$(dirname "$0")/../window/window_lib.sh"
source "$(dirname "$0")/../window/echo_checks.sh"
source "$(dirname "$0")/wine_lib.sh"
wrenbay=$windows/app/wrenbay.exe
echo_tool=$windows/tests/win32/win32_echo.exe
caption='Wrenbay echo'
window_appear_seconds=30
window_wait_seconds=30
window_need_built "$wrenbay" "$echo_tool" "$sample" "$frame" "$close_tool"
window_need_installed wine xprop xmodmap xset "$convert"

out=$work/app.out  # what the echo program, then wrenbay.exe, writes
# The display answers before anything is sent to it; a server that never
# does (now and then one of the many on this machine) is started afresh once.
display_answers() {
    for _ in $(seq 50); do
        xset q >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
window_start_xvfb
if ! display_answers; then
    kill "$xvfb_pid" 2>/dev/null || true
    window_start_xvfb
    display_answers || window_fail "the display $DISPLAY does not answer"
fi

# Characters outside the keyboard map: xdotool would lend each a spare keycode
# for the moment of its press, and wine, which learns of the new mapping only
# afterwards, would lose that press more often still. Each gets a keycode of
# its own before wine starts, so nothing is remapped while the tests type.
typed_keysyms=(eacute udiaeresis sterling ntilde agrave EuroSign)
read -r -a spare_keycodes <<<"$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 {print $2}' | tail -n ${#typed_keysyms[@]} | tr '\n' ' ')"
[ ${#spare_keycodes[@]} = ${#typed_keysyms[@]} ] || window_fail "no ${#typed_keysyms[@]} spare keycodes to map"
for i in "${!typed_keysyms[@]}"; do
    xmodmap -e "keycode ${spare_keycodes[$i]} = ${typed_keysyms[$i]}" || window_fail "could not map ${typed_keysyms[$i]}"
done
# A press that the loaded machine releases late must not repeat.
xset r off || window_fail "could not turn off key repeat"

# A Windows console program ends its lines with CR LF.
lines() { tr -d '\r' <"$out"; }
wait_line() {
    for _ in $(seq 200); do
        lines | grep -qxF "$1" && return 0
        sleep 0.1
    done
    window_fail "no line '$1'"
}
mark() { lines | wc -l; }
# Types a character outside the keyboard layout until its key line arrives,
# pressing at most three times: wine drops about one press in a hundred of
# such keys (and the first one after its start more often), which no program
# can see. expect_lines then shows that exactly one arrived.
type_outside_layout() {  # keysym byte
    local since
    since=$(mark)
    for _ in 1 2 3; do
        xdotool key "$1"
        for _ in $(seq 30); do
            lines | tail -n +$((since + 1)) | grep -qxF "key $2" && return 0
            sleep 0.1
        done
    done
    window_fail "no line 'key $2' after three presses of $1"
}
lines_since() { lines | tail -n +$(($1 + 1)) | grep "^$2 " || true; }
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

start_echo() {
    window_start_app "$caption" wine "$echo_tool" "$@"
    wine_give_focus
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
    "10 10 #FF0000" "49 39 #FF0000" "9 9 #000000" "50 40 #000000" \
    "390 290 #00FFFF" "399 299 #00FFFF" "389 289 #000000" "200 200 #000000"
glyph_pixels=$(lines | sed -n 's/^glyph-pixels //p')
all_yellow=$("$convert" "$work/shot.png" -depth 8 txt:- | grep -c '#FFFF00' || true)
[ "$glyph_pixels" -gt 0 ] && [ "$all_yellow" = "$glyph_pixels" ] ||
    window_fail "yellow text pixels: $all_yellow, expected $glyph_pixels"

xdotool mousemove --window "$wid" 50 60
wait_line "mouse 50 60 0 0"
m=$(mark)
xdotool key a b shift+a 1 space ctrl+a ctrl+q Return KP_Enter Escape BackSpace Tab \
    Up Down Left Right Home End Delete
wait_line "key 255 83"
expect_lines "$m" key "key 97" "key 98" "key 65" "key 49" "key 32" "key 1" "key 17" "key 13" "key 13" \
    "key 27" "key 8" "key 9" "key 255 72" "key 255 80" "key 255 75" "key 255 77" "key 255 71" \
    "key 255 79" "key 255 83"

# Typed text outside ASCII arrives in code page 437; characters it lacks do
# not arrive (the euro sign, typed before z, would come before it).
for typed in "eacute 130" "udiaeresis 129" "sterling 156" "ntilde 164" "agrave 133"; do
    read -r keysym byte <<<"$typed"
    m=$(mark)
    type_outside_layout "$keysym" "$byte"
    expect_lines "$m" key "key $byte"
done
m=$(mark)
xdotool key EuroSign z
wait_line "key 122"
expect_lines "$m" key "key 122"

echo_check_held_keys

echo_check_buttons_and_wheel

# Outside the window all four read -1; back inside, the wheel count is kept.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + WIDTH + 5)) $((Y + 5))
wait_line "mouse -1 -1 -1 -1"
xdotool mousemove --window "$wid" 399 299
wait_line "mouse 399 299 -1 0"
close_and_expect_exit

# ---- the 320 x 200 message screen, shown scaled by 2

echo_check_message_screen_320

# ---- waitKey, and a long sleep that a key ends early, the key staying

start_echo waits 120
xdotool mousemove --window "$wid" 20 20
sleep 0.3
[ -z "$(lines | grep '^waited' || true)" ] || window_fail "waitKey returned before any key"
xdotool key w
wait_line "waited 119"
wait_line sleeping
xdotool key Down
wait_line slept
wait_line "key 255 80"
close_and_expect_exit

# ---- keys typed while the program is busy wait, up to 64; the close
# button is kept even then

start_echo busy 'Z:'"${work//\//\\}"'\wake' 120
wait_line busy
xdotool key --delay 5 $(printf 'a %.0s' $(seq 80))
# The keys and the close request are all with the X server before the wake
# file exists, so the program meets them in one pump.
"$close_tool" "$wid" || window_fail "send_close could not reach window $wid"
touch "$work/wake"
wait_line closed
[ "$(lines_since 0 key | grep -c '^key 97$')" = 64 ] || window_fail "expected 64 of 80 keys kept, got $(lines_since 0 key | grep -c '^key 97$')"
[ "$(lines_since 0 key | tail -1)" = "key 255 107" ] || window_fail "the close button was not kept after a full key queue"
window_expect_exit "the busy run"

# ---- buttons read late keep the Shift and Ctrl of their moment

echo_check_late_buttons_keep_their_modifiers 'Z:'"${work//\//\\}"'\wake2' "$work/wake2"

# ---- a window larger than the desktop keeps its top-left corner on it

echo_check_large_window_corner

# ---- wrenbay.exe on a generated game folder

window_sample_folder  # the current folder is the data folder, its defmat.txt empty
sed -i '/^[[:space:]]*lastupdate/Id' wrenbay.cfg
"$frame" "$work/headless.ppm" || window_fail "headless_frame failed"
# The Windows program reads the same folders by drive letter and backslashes.
sed -i -e 's#=/#=Z:/#' -e 's#|/#|Z:/#' -e '/^\(stunts\|garage\)/ s#/#\\#g' wrenbay.cfg
grep -q '^stunts=Z:\\' wrenbay.cfg || window_fail "the sample configuration has no stunts line to convert"
cp wrenbay.cfg "$work/before.cfg"

start_wrenbay() {
    window_start_app 'Wrenbay 1.2' wine "$wrenbay"
    wine_give_focus
}

expect_saved_exit() {
    window_expect_exit "$1"
    cmp -s wrenbay.cfg "$work/before.cfg" && window_fail "$1 did not rewrite wrenbay.cfg"
    grep -qi '^lastupdate' wrenbay.cfg || window_fail "$1: no lastupdate line in wrenbay.cfg"
    grep -q '^stunts=Z:\\' wrenbay.cfg || window_fail "$1: the game folder was not kept in wrenbay.cfg"
    cp "$work/before.cfg" wrenbay.cfg
}

# Waits until the window shows the headless rendering of the first frame.
expect_first_frame() {
    window_wait_picture "$work/headless.ppm" "the first frame"
}

xdotool mousemove 1270 1010  # off the window: no row is highlighted
start_wrenbay
expect_first_frame
xdotool key Escape
expect_saved_exit "Esc"

start_wrenbay
expect_first_frame
"$close_tool" "$wid" || window_fail "send_close failed"
expect_saved_exit "the close button"

# Without defmat.txt anywhere: message screen A, in a window with the
# program's caption; a key ends the program with status 1.
rm defmat.txt
start_wrenbay
window_expect_geometry 640 400
xdotool key x
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 1 ] || window_fail "screen A ended with status $status, expected 1"
echo "PASS: Windows window test"
