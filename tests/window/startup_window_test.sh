#!/usr/bin/env bash
# The program wrenbay in a real window under its own Xvfb, on a generated game
# folder: its first frame equals the headless rendering of the same folder,
# and Esc (and, in a second run, the close button) ends it with status 0 and a
# rewritten wrenbay.cfg.
set -euo pipefail

build=${WRENBAY_BUILD_DIR:?WRENBAY_BUILD_DIR must name the build folder}
source_dir=${WRENBAY_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
wrenbay=$build/app/wrenbay
sample=$build/tools/sample
frame=$build/tools/headless_frame
close_tool=$build/tools/send_close
import=/usr/bin/import
compare=/usr/bin/compare

for program in "$wrenbay" "$sample" "$frame" "$close_tool"; do
    [ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
done
for program in Xvfb xdotool "$import" "$compare"; do
    command -v "$program" >/dev/null || { echo "FAIL: $program is not installed" >&2; exit 1; }
done
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/scripts/lsan.supp:print_suppressions=0}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/app.err" ] && { echo "--- wrenbay errors:" >&2; cat "$work/app.err" >&2; }
    exit 1
}

"$sample" "$work/demo" >/dev/null || fail "sample folder not written"
cd "$work/demo"
: >defmat.txt  # the current folder is the data folder
# Without a last-update line, only the rewrite puts today's date in.
sed -i '/^[[:space:]]*lastupdate/Id' wrenbay.cfg
cp wrenbay.cfg "$work/before.cfg"

"$frame" "$work/headless.ppm" || fail "headless_frame failed"
cmp -s wrenbay.cfg "$work/before.cfg" || fail "the headless start-up changed wrenbay.cfg"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$(tr -d '\n' <"$work/display")
# Keep the pointer off the window, so no source-pane row is highlighted.
xdotool mousemove 1270 1010

# Starts wrenbay in the sample folder and sets wid to its window.
start_wrenbay() {
    "$wrenbay" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Wrenbay 1.2$' | head -1) || true
    [ -n "$wid" ] || fail "no window named Wrenbay 1.2"
}

# Waits for the program to end and checks status 0 and the rewritten file.
expect_saved_exit() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = 0 ] || fail "$1 ended wrenbay with status $status"
    cmp -s wrenbay.cfg "$work/before.cfg" && fail "$1 did not rewrite wrenbay.cfg"
    grep -q "^lastupdate *= *$(date +%Y-%m-%d)" wrenbay.cfg || fail "$1: no lastupdate of today in wrenbay.cfg"
    cp "$work/before.cfg" wrenbay.cfg
}

start_wrenbay
diff=unknown
for _ in $(seq 50); do
    sleep 0.2
    "$import" -window "$wid" "$work/window.png" 2>/dev/null || continue
    diff=$("$compare" -metric AE "$work/window.png" "$work/headless.ppm" null: 2>&1) || true
    [ "$diff" = 0 ] && break
done
[ "$diff" = 0 ] || fail "the window differs from the headless frame in $diff pixels"
xdotool key --window "$wid" Escape
expect_saved_exit "Esc"

start_wrenbay
sleep 0.5
"$close_tool" "$wid" || fail "send_close failed"
expect_saved_exit "the close button"
echo "PASS: startup window"
