#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder: a right click on
# the first car of the garage pane and a left-button drag onto the game-folder
# pane move that car's files into the game folder; the window then shows the
# car in the game-folder pane and the message "1 cars moved".
set -euo pipefail
source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample" "$frame"
window_need_installed "$convert" "$compare"

window_sample_folder
ls Garage | sort >"$work/garage-before.txt"
ls | sort >"$work/game-before.txt"
"$frame" "$work/first.ppm" || window_fail "headless_frame failed"

window_start_xvfb
window_start_wrenbay
window_wait_picture "$work/first.ppm" "the first frame"
# At 1024 x 768 the right pane's first car row is y 48..87 from x 412, its
# selection box from x 416; the left pane's list zone is x 4..396, y 48..656.
xdotool mousemove --window "$wid" 600 60
xdotool click --window "$wid" 3
window_wait_pixel 417 58 '#00320A' "the right click on the garage's first car"
# The drag shows nothing until the drop: the program reads the button
# changes in order, each with the pointer of its moment.
xdotool mousedown --window "$wid" 1
xdotool mousemove --window "$wid" 500 200
xdotool mousemove --window "$wid" 200 300
xdotool mouseup --window "$wid" 1
# Wait until the message area shows the report (text colour #AAAAAA only
# within the 12 cells of "1 cars moved" on the first line).
report_shown() {
    window_screenshot "$work/window.png" || return 1
    "$convert" "$work/window.png" -crop 1024x100+0+668 +repage "$work/message.txt"
    inside=$(grep -c '#AAAAAA' <(awk -F'[,: ]+' 'NR > 1 && $1 >= 8 && $1 < 104 && $2 < 24' "$work/message.txt") || true)
    outside=$(grep -c '#AAAAAA' <(awk -F'[,: ]+' 'NR > 1 && ($1 >= 104 || $2 >= 24)' "$work/message.txt") || true)
    last=$(awk -F'[,: ]+' 'NR > 1 && /#AAAAAA/ { if ($1 > max) max = $1 } END { print max + 0 }' "$work/message.txt")
    [ "$inside" -gt 50 ] && [ "$outside" = 0 ] && [ "$last" -ge 96 ]
}
shown=no
inside=0 outside=0 last=0
window_wait_until report_shown && shown=yes
echo "message shown: $shown (text pixels $inside, outside $outside, rightmost x $last)"
window_key_to_end
window_expect_exit "Esc"
[ "$shown" = yes ] || window_fail "the message area does not show the report"

# Exactly the files of one car left the garage, and they are now in the game folder.
ls Garage | sort >"$work/garage-after.txt"
ls | sort >"$work/game-after.txt"
comm -23 "$work/garage-before.txt" "$work/garage-after.txt" >"$work/left.txt"
comm -13 "$work/game-before.txt" "$work/game-after.txt" >"$work/arrived.txt"
echo "moved files: $(tr '\n' ' ' <"$work/left.txt")"
[ -s "$work/left.txt" ] || { echo "no file left the garage"; exit 1; }
[ -z "$(comm -13 "$work/garage-before.txt" "$work/garage-after.txt")" ] || { echo "the garage gained files"; exit 1; }
diff "$work/left.txt" <(grep -v -i -e '^wrenbay.cfg$' -e '^temp' "$work/arrived.txt") ||
    { echo "the game folder did not receive exactly the moved files"; exit 1; }
ids=$(sed -E 's/^(CAR|STD[AB]|ST)(.{4})\..*$/\2/I' "$work/left.txt" | tr 'a-z' 'A-Z' | sort -u)
[ "$(echo "$ids" | wc -l)" = 1 ] || { echo "more than one car moved: $ids"; exit 1; }
grep -qi "^CAR$ids.RES$" "$work/left.txt" || { echo "the car's resource file did not move"; exit 1; }

# The game-folder pane's car rows in the window equal a headless rendering of
# the folders as they are now (both panes are loaded from disk either way).
"$frame" "$work/after.ppm"
"$convert" "$work/window.png" -crop 393x609+4+48 +repage "$work/pane-window.png"
"$convert" "$work/after.ppm" -crop 393x609+4+48 +repage "$work/pane-headless.png"
diff=$("$compare" -metric AE "$work/pane-window.png" "$work/pane-headless.png" null: 2>&1 || true)
echo "differing pixels in the game-folder rows: $diff"
[ "$diff" = 0 ] || { echo "the game-folder pane does not show the moved car"; exit 1; }
echo "drag and drop window test passed"
