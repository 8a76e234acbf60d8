#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder: Enter opens the
# command line, "select name a*" typed with xdotool and Enter select exactly
# the game-folder cars whose names begin with "a", and the window shows those
# rows (and only those) on the selection colour.
set -euo pipefail
source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample" "$frame"
window_need_installed python3 "$convert" "$compare"

window_sample_folder
"$frame" "$work/first.ppm" || window_fail "headless_frame failed"

# The expected rows: the game-folder cars sorted by name (lower-cased), and
# which of the first 15 (the rows a 768-pixel screen shows) begin with "a".
python3 "$window_dir/car_names.py" "$work/demo" 15 |
    while read -r row id name; do
        case "$name" in [aA]*) echo "$row 1 $name" ;; *) echo "$row 0 $name" ;; esac
    done >"$work/expected.txt"
grep -q ' 1 ' "$work/expected.txt" || { echo "the sample game folder has no car beginning with a"; cat "$work/expected.txt"; exit 1; }

window_start_xvfb
window_start_wrenbay
window_wait_picture "$work/first.ppm" "the first frame"
xdotool key --window "$wid" Return
# The command line's cursor, at its first place, in the prompt colour.
window_wait_pixel 32 680 '#B4B4B4' "the command line"
xdotool type --window "$wid" --delay 50 'select name a*'
xdotool key --window "$wid" Return
# Each row's box colour, read left of the icon at x 5, 10 pixels into the row.
rows_as_expected() {
    window_screenshot "$work/window.png" || return 1
    : >"$work/seen.txt"
    while read -r row want name; do
        colour=$("$convert" "$work/window.png" -format "%[hex:p{5,$((58 + 40 * row))}]" info:)
        if [ "$colour" = "00320A" ]; then echo "$row 1 $name" >>"$work/seen.txt"; else echo "$row 0 $name" >>"$work/seen.txt"; fi
    done <"$work/expected.txt"
    cmp -s "$work/seen.txt" "$work/expected.txt"
}
matched=no
window_wait_until rows_as_expected && matched=yes
echo "rows as expected: $matched"
[ "$matched" = yes ] || diff "$work/expected.txt" "$work/seen.txt" || true
window_key_to_end
window_expect_exit "Esc"
[ "$matched" = yes ] || window_fail "the selected rows differ from the cars whose names begin with a"
echo "command line window test passed"
