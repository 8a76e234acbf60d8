#!/usr/bin/env bash
# The program wrenbay in a real window under its own Xvfb, on a generated game
# folder: its first frame equals the headless rendering of the same folder,
# and Esc (and, in a second run, the close button) ends it with status 0 and a
# rewritten wrenbay.cfg; without its data files it shows message screen A in a
# window with its caption, which a key ends with status 1.
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample" "$frame" "$close_tool"
window_need_installed "$compare"

window_sample_folder
# Without a last-update line, only the rewrite puts today's date in.
sed -i '/^[[:space:]]*lastupdate/Id' wrenbay.cfg
cp wrenbay.cfg "$work/before.cfg"

"$frame" "$work/headless.ppm" || window_fail "headless_frame failed"
cmp -s wrenbay.cfg "$work/before.cfg" || window_fail "the headless start-up changed wrenbay.cfg"

window_start_xvfb

# Waits for the program to end and checks status 0 and the rewritten file.
expect_saved_exit() {
    window_expect_exit "$1"
    cmp -s wrenbay.cfg "$work/before.cfg" && window_fail "$1 did not rewrite wrenbay.cfg"
    grep -q "^lastupdate *= *$(date +%Y-%m-%d)" wrenbay.cfg || window_fail "$1: no lastupdate of today in wrenbay.cfg"
    cp "$work/before.cfg" wrenbay.cfg
}

window_start_wrenbay
window_wait_picture "$work/headless.ppm" "the first frame"
window_key_to_end
expect_saved_exit "Esc"

window_start_wrenbay
window_wait_picture "$work/headless.ppm" "the first frame"
"$close_tool" "$wid" || window_fail "send_close failed"
expect_saved_exit "the close button"
# Without defmat.txt anywhere: message screen A, in a window with the
# program's caption; a key ends the program with status 1.
rm defmat.txt
window_start_app 'Wrenbay 1.2' "$wrenbay"
window_expect_geometry 640 400
xdotool mousemove --window "$wid" 10 10
xdotool key --window "$wid" x 2>/dev/null || true
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 1 ] || window_fail "screen A ended with status $status, expected 1"
echo "PASS: startup window"
