#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder: Enter opens the
# command line, "select name a*" typed with xdotool and Enter select exactly
# the game-folder cars whose names begin with "a", and the window shows those
# rows (and only those) on the selection colour.
set -euo pipefail
source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample"
window_need_installed python3 "$convert"

window_sample_folder

# The expected rows: the game-folder cars sorted by name (lower-cased), and
# which of the first 15 (the rows a 768-pixel screen shows) begin with "a".
python3 "$window_dir/car_names.py" "$work/demo" 15 |
    while read -r row id name; do
        case "$name" in [aA]*) echo "$row 1 $name" ;; *) echo "$row 0 $name" ;; esac
    done >"$work/expected.txt"
grep -q ' 1 ' "$work/expected.txt" || { echo "the sample game folder has no car beginning with a"; cat "$work/expected.txt"; exit 1; }

window_start_xvfb
window_start_wrenbay
sleep 1
xdotool key --window "$wid" Return
sleep 0.3
xdotool type --window "$wid" --delay 50 'select name a*'
xdotool key --window "$wid" Return
# Each row's box colour, read left of the icon at x 5, 10 pixels into the row.
matched=no
for attempt in $(seq 1 50); do
    sleep 0.2
    window_screenshot "$work/window.png" || continue
    : >"$work/seen.txt"
    while read -r row want name; do
        colour=$("$convert" "$work/window.png" -format "%[hex:p{5,$((58 + 40 * row))}]" info:)
        if [ "$colour" = "00320A" ]; then echo "$row 1 $name" >>"$work/seen.txt"; else echo "$row 0 $name" >>"$work/seen.txt"; fi
    done <"$work/expected.txt"
    if cmp -s "$work/seen.txt" "$work/expected.txt"; then matched=yes; break; fi
done
echo "rows as expected: $matched"
[ "$matched" = yes ] || diff "$work/expected.txt" "$work/seen.txt" || true
window_key_to_end
window_expect_exit "Esc"
[ "$matched" = yes ] || window_fail "the selected rows differ from the cars whose names begin with a"
echo "command line window test passed"
