#!/usr/bin/env bash
# `cmake --install` gives a tree that runs: the program, defmat.txt and the
# README side by side; started from a game folder without defmat.txt, the
# installed program finds the materials beside itself, opens its main screen
# and Esc ends it with status 0 (message screen A would end with status 1).
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample"
window_need_installed "$convert"

installed=$work/installed
cmake --install "$build" --prefix "$installed" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; window_fail "cmake --install failed"; }
for file in wrenbay defmat.txt README.md; do
    [ -f "$installed/$file" ] || window_fail "the installed tree lacks $file"
done
[ -x "$installed/wrenbay" ] || window_fail "the installed program cannot be run"
cmp -s "$installed/defmat.txt" "$source_dir/data/defmat.txt" || window_fail "the installed defmat.txt differs"

window_sample_folder
rm defmat.txt
window_start_xvfb
xdotool mousemove 1270 1010
window_start_app 'Wrenbay 1.2' "$installed/wrenbay"
# Its first frame shown: the window can be read and is not all one colour.
shown=no
for _ in $(seq 100); do
    if window_screenshot "$work/window.png" &&
        [ "$("$convert" "$work/window.png" -format '%k' info:)" -gt 1 ]; then shown=yes; break; fi
    sleep 0.1
done
[ "$shown" = yes ] || window_fail "the installed program showed no frame"
window_key_to_end
window_expect_exit "Esc"
echo "PASS: the installed tree runs"
