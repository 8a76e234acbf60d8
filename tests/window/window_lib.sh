# Sourced by the real-window tests: the programs of the build, a work folder
# removed at exit, the sample game folder, a private Xvfb, starting a program
# and finding its window, screenshots, the exit-status check, checks of the
# window's size and pixels, and waits for what the window or a file shows.
# The sourcing script runs under `set -euo pipefail`.

build=${WRENBAY_BUILD_DIR:?WRENBAY_BUILD_DIR must name the build folder}
window_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=${WRENBAY_SOURCE_DIR:-$(cd "$window_dir/../.." && pwd)}
wrenbay=$build/app/wrenbay
sample=$build/tools/sample
frame=$build/tools/headless_frame
echo_tool=$build/tools/sdl_echo
close_tool=$build/tools/send_close
import=/usr/bin/import
convert=/usr/bin/convert
compare=/usr/bin/compare

# The display libraries' own allocations are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/scripts/lsan.supp:print_suppressions=0}

# Fails unless every named program of the build is there.
window_need_built() {
    local program
    for program in "$@"; do
        [ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
    done
}

# Fails unless every named program is installed.
window_need_installed() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null || { echo "FAIL: $program is not installed" >&2; exit 1; }
    done
}

window_need_installed Xvfb xdotool "$import"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wid=""
window_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap window_cleanup EXIT

# Reports the failure with what the program under test wrote, and ends the test.
window_fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/app.out" ]; then echo "--- program output:" >&2; cat "$work/app.out" >&2; fi
    if [ -s "$work/app.err" ]; then echo "--- program errors:" >&2; cat "$work/app.err" >&2; fi
    exit 1
}

# Writes the sample game folder to $work/demo and makes it the current folder,
# which is also the data folder: its defmat.txt is a copy of the material file
# named, or empty.
window_sample_folder() {
    "$sample" "$work/demo" >/dev/null || window_fail "sample folder not written"
    cd "$work/demo"
    if [ $# -gt 0 ]; then cp "$1" defmat.txt; else : >defmat.txt; fi
}

# Starts Xvfb on a display it picks itself, so window tests can run in
# parallel, and points DISPLAY at it.
window_start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    window_wait_until test -s "$work/display" || { cat "$work/xvfb.log" >&2; window_fail "Xvfb did not start"; }
    export DISPLAY=:$(tr -d '\n' <"$work/display")
}

# Seconds a wait for what the test can see (a pixel, a picture, a line of a
# file) may take before the test fails: an upper bound, not a pause.
window_wait_seconds=${window_wait_seconds:-20}

# Runs the command until it succeeds; status 1 once window_wait_seconds
# have passed without.
window_wait_until() {
    local deadline=$((SECONDS + window_wait_seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Seconds window_start_app waits for the window (a program under wine starts slowly).
window_appear_seconds=${window_appear_seconds:-20}

# Starts the command (after the window caption) with its output in
# $work/app.out and its errors in $work/app.err; sets app_pid, and wid to the
# window with exactly that caption.
window_start_app() {
    local caption=$1
    shift
    : >"$work/app.out"
    "$@" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    wid=$(timeout "$window_appear_seconds" xdotool search --sync --name "^$caption\$" | head -1) || true
    [ -n "$wid" ] || window_fail "no window named $caption"
}

# Starts wrenbay in the current folder with the pointer kept off its window,
# so no row is highlighted.
window_start_wrenbay() {
    xdotool mousemove 1270 1010
    window_start_app 'Wrenbay 1.2' "$wrenbay"
}

# Presses the key (Escape by default) that ends the program in window $wid:
# the program may be gone before the key's release is sent, which xdotool
# reports as an error; window_expect_exit then checks how it ended.
window_key_to_end() {
    xdotool key --window "$wid" "${1:-Escape}" 2>/dev/null || true
}

# Saves a picture of the window (default $wid; "root" for the whole screen)
# to the file; fails, without a message, while the window cannot be read.
window_screenshot() {
    "$import" -window "${2:-$wid}" "$1" 2>/dev/null
}

# Waits for the program started last to end; fails, naming what ended it,
# unless its status is 0.
window_expect_exit() {
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 0 ] || window_fail "$1 ended the program with status $status"
}

# Fails unless the window ($wid) is $1 x $2 and cannot be resized: it asks
# for exactly that size as least and most.
window_expect_geometry() {
    local geometry hints
    geometry=$(xdotool getwindowgeometry --shell "$wid")
    grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry" ||
        window_fail "window is not $1 x $2: $geometry"
    hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
    grep -q "minimum size: $1 by $2" <<<"$hints" && grep -q "maximum size: $1 by $2" <<<"$hints" ||
        window_fail "window size is not fixed at $1 x $2: $hints"
}

# Writes the colour of pixel (x, y) of the picture file as #RRGGBB.
window_pixel() {  # shot x y
    "$convert" "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | head -1
}

# True when the window shows the colour at (x, y); the screenshot stays in
# $work/shot.png.
window_shows_pixel() {  # x y #RRGGBB
    window_screenshot "$work/shot.png" && [ "$(window_pixel "$work/shot.png" "$1" "$2")" = "$3" ]
}

# Waits until the window shows the colour at (x, y); fails naming what it waited for.
window_wait_pixel() {  # x y #RRGGBB what
    window_wait_until window_shows_pixel "$1" "$2" "$3" ||
        window_fail "$4: pixel ($1, $2) is not $3 after $window_wait_seconds s"
}

# True when the window shows exactly the picture file; the screenshot stays
# in $work/window.png and the number of differing pixels in window_differing.
window_shows_picture() {  # picture
    window_differing=unknown
    window_screenshot "$work/window.png" || return 1
    window_differing=$("$compare" -metric AE "$work/window.png" "$1" null: 2>&1) || true
    [ "$window_differing" = 0 ]
}

# Waits until the window shows exactly the picture file (the headless
# rendering of the same folders, say).
window_wait_picture() {  # picture what
    window_wait_until window_shows_picture "$1" ||
        window_fail "$2: the window differs from $(basename "$1") in $window_differing pixels"
}

# Waits until the window shows the first expected pixel (a frame may reach
# the server a moment late), then checks every "x y #RRGGBB" in that
# screenshot, $work/shot.png.
window_expect_pixels() {
    local first
    read -r -a first <<<"$1"
    window_wait_until window_shows_pixel "${first[@]}" || true
    local point x y colour got
    for point in "$@"; do
        read -r x y colour <<<"$point"
        got=$(window_pixel "$work/shot.png" "$x" "$y")
        [ "$got" = "$colour" ] || window_fail "pixel ($x, $y) is $got, expected $colour"
    done
}
