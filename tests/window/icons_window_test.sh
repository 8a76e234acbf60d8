#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder with the real
# material table: every shown car row carries its rendered icon, and the icon
# folder then holds one TGA file per shown car.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${WRENBAY_BUILD_DIR:?}
source_dir=${WRENBAY_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
wrenbay="$build/app/wrenbay"
sample="$build/tools/sample"
for program in "$wrenbay" "$sample"; do
    [ -x "$program" ] || { echo "missing $program"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/demo" >/dev/null
cd "$work/demo"
cp "$source_dir/data/defmat.txt" .  # the current folder is the data folder
mkdir icons

# At 1024 x 768 a pane paints the rows whose top edge lies above y 660:
# 16 rows, from y 48 on, 40 pixels apart.
python3 "$here/car_names.py" . 16 >"$work/game.txt"
python3 "$here/car_names.py" Garage 16 >"$work/garage.txt"
cut -d' ' -f2 "$work/game.txt" "$work/garage.txt" | sort -u >"$work/shown-ids.txt"

cat >"$work/run.sh" <<'INNER'
set -euo pipefail
work=$1 wrenbay=$2
xdotool mousemove 1270 1010
"$wrenbay" &
pid=$!
id=$(timeout 20 xdotool search --sync --name '^Wrenbay 1.2$' | head -1)
[ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
# Counts the pixels of one icon place that differ from the pane background.
icon_pixels() {
    /usr/bin/convert "$work/window.png" -crop "60x40+$1+$2" +repage txt:- |
        awk 'NR > 1 && $0 !~ /#141414/' | wc -l
}
ok=no
for attempt in $(seq 1 50); do
    sleep 0.3
    /usr/bin/import -window "$id" "$work/window.png" 2>/dev/null || continue
    empty=0
    for row in $(seq 0 14); do
        [ "$(icon_pixels 8 $((48 + 40 * row)))" -gt 100 ] || [ "$row" -ge 12 ] || empty=$((empty + 1))
        [ "$(icon_pixels 420 $((48 + 40 * row)))" -gt 100 ] || empty=$((empty + 1))
    done
    if [ "$empty" = 0 ]; then ok=yes; break; fi
done
echo "every shown row has an icon: $ok"
xdotool key --window "$id" Escape
status=0
wait "$pid" || status=$?
[ "$ok" = yes ] && [ "$status" = 0 ]
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$work" "$wrenbay"

ls icons | sed 's/\.tga$//' | sort >"$work/icon-ids.txt"
diff "$work/shown-ids.txt" "$work/icon-ids.txt" || { echo "the icon folder does not hold exactly the shown cars' icons"; exit 1; }
for icon in icons/*.tga; do
    /usr/bin/identify -format '%w %h\n' "$icon" | grep -qx '60 40' || { echo "$icon is not a 60 x 40 picture"; exit 1; }
done
echo "icons window test passed"
