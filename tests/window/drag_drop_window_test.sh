#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder: a right click on
# the first car of the garage pane and a left-button drag onto the game-folder
# pane move that car's files into the game folder; the window then shows the
# car in the game-folder pane and the message "1 cars moved".
set -euo pipefail
build=${WRENBAY_BUILD_DIR:?}
wrenbay="$build/app/wrenbay"
sample="$build/tools/sample"
frame="$build/tools/headless_frame"
for program in "$wrenbay" "$sample" "$frame"; do
    [ -x "$program" ] || { echo "missing $program"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/demo" >/dev/null
cd "$work/demo"
: >defmat.txt  # marks the current folder as the data folder
ls Garage | sort >"$work/garage-before.txt"
ls | sort >"$work/game-before.txt"

cat >"$work/run.sh" <<'INNER'
set -euo pipefail
work=$1 wrenbay=$2
xdotool mousemove 1270 1010
"$wrenbay" &
pid=$!
id=$(timeout 20 xdotool search --sync --name '^Wrenbay 1.2$' | head -1)
[ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
sleep 1
# At 1024 x 768 the right pane's first car row is y 48..87 from x 412; the
# left pane's list zone is x 4..396, y 48..656.
xdotool mousemove --window "$id" 600 60
sleep 0.3
xdotool click --window "$id" 3
sleep 0.5
xdotool mousedown --window "$id" 1
sleep 0.3
xdotool mousemove --window "$id" 500 200
sleep 0.2
xdotool mousemove --window "$id" 200 300
sleep 0.3
xdotool mouseup --window "$id" 1
# Wait until the message area shows the report (text colour #AAAAAA only
# within the 12 cells of "1 cars moved" on the first line).
shown=no
for attempt in $(seq 1 50); do
    sleep 0.2
    /usr/bin/import -window "$id" "$work/window.png" 2>/dev/null || continue
    /usr/bin/convert "$work/window.png" -crop 1024x100+0+668 +repage "$work/message.txt"
    inside=$(grep -c '#AAAAAA' <(awk -F'[,: ]+' 'NR > 1 && $1 >= 8 && $1 < 104 && $2 < 24' "$work/message.txt") || true)
    outside=$(grep -c '#AAAAAA' <(awk -F'[,: ]+' 'NR > 1 && ($1 >= 104 || $2 >= 24)' "$work/message.txt") || true)
    last=$(awk -F'[,: ]+' 'NR > 1 && /#AAAAAA/ { if ($1 > max) max = $1 } END { print max + 0 }' "$work/message.txt")
    if [ "$inside" -gt 50 ] && [ "$outside" = 0 ] && [ "$last" -ge 96 ]; then shown=yes; break; fi
done
echo "message shown: $shown (text pixels $inside, outside $outside, rightmost x $last)"
xdotool key --window "$id" Escape
status=0
wait "$pid" || status=$?
echo "exit status: $status"
[ "$shown" = yes ] && [ "$status" = 0 ]
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$work" "$wrenbay"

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
/usr/bin/convert "$work/window.png" -crop 393x609+4+48 +repage "$work/pane-window.png"
/usr/bin/convert "$work/after.ppm" -crop 393x609+4+48 +repage "$work/pane-headless.png"
diff=$(/usr/bin/compare -metric AE "$work/pane-window.png" "$work/pane-headless.png" null: 2>&1 || true)
echo "differing pixels in the game-folder rows: $diff"
[ "$diff" = 0 ] || { echo "the game-folder pane does not show the moved car"; exit 1; }
echo "drag and drop window test passed"
