#!/usr/bin/env bash
# The program wrenbay without a display to show its window (DISPLAY unset, as
# in an SSH session, or a video driver that shows nothing to a person): it
# says "Could not open the screen" and ends with status 1, instead of waiting
# for keys nobody can press.
set -euo pipefail
source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample"

window_sample_folder
cp wrenbay.cfg "$work/before.cfg"
for driver in "" dummy offscreen evdev; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 20 "$wrenbay" \
        >"$work/app.out" 2>"$work/app.err" </dev/null || status=$?
    [ "$status" = 1 ] || window_fail "driver '$driver': status $status, expected 1"
    grep -qx "Could not open the screen" "$work/app.out" || window_fail "driver '$driver': no message"
    cmp -s wrenbay.cfg "$work/before.cfg" || window_fail "driver '$driver': wrenbay.cfg was rewritten"
done
echo "PASS: no display"
