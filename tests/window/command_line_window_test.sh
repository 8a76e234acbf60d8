#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder: Enter opens the
# command line, "select name a*" typed with xdotool and Enter select exactly
# the game-folder cars whose names begin with "a", and the window shows those
# rows (and only those) on the selection colour.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${WRENBAY_BUILD_DIR:?}
wrenbay="$build/app/wrenbay"
sample="$build/tools/sample"
for program in "$wrenbay" "$sample"; do
    [ -x "$program" ] || { echo "missing $program"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/demo" >/dev/null
cd "$work/demo"
: >defmat.txt  # marks the current folder as the data folder

# The expected rows: the game-folder cars sorted by name (lower-cased), and
# which of the first 15 (the rows a 768-pixel screen shows) begin with "a".
python3 "$here/car_names.py" "$work/demo" 15 |
    while read -r row id name; do
        case "$name" in [aA]*) echo "$row 1 $name" ;; *) echo "$row 0 $name" ;; esac
    done >"$work/expected.txt"
grep -q ' 1 ' "$work/expected.txt" || { echo "the sample game folder has no car beginning with a"; cat "$work/expected.txt"; exit 1; }

cat >"$work/run.sh" <<'INNER'
set -euo pipefail
work=$1 wrenbay=$2
xdotool mousemove 1270 1010
"$wrenbay" &
pid=$!
id=$(timeout 20 xdotool search --sync --name '^Wrenbay 1.2$' | head -1)
[ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
sleep 1
xdotool key --window "$id" Return
sleep 0.3
xdotool type --window "$id" --delay 50 'select name a*'
xdotool key --window "$id" Return
# Each row's box colour, read left of the icon at x 5, 10 pixels into the row.
matched=no
for attempt in $(seq 1 50); do
    sleep 0.2
    /usr/bin/import -window "$id" "$work/window.png" 2>/dev/null || continue
    : >"$work/seen.txt"
    while read -r row want name; do
        colour=$(/usr/bin/convert "$work/window.png" -format "%[hex:p{5,$((58 + 40 * row))}]" info:)
        if [ "$colour" = "00320A" ]; then echo "$row 1 $name" >>"$work/seen.txt"; else echo "$row 0 $name" >>"$work/seen.txt"; fi
    done <"$work/expected.txt"
    if cmp -s "$work/seen.txt" "$work/expected.txt"; then matched=yes; break; fi
done
echo "rows as expected: $matched"
[ "$matched" = yes ] || diff "$work/expected.txt" "$work/seen.txt" || true
xdotool key --window "$id" Escape
status=0
wait "$pid" || status=$?
echo "exit status: $status"
[ "$matched" = yes ] && [ "$status" = 0 ]
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$work" "$wrenbay"
echo "command line window test passed"
