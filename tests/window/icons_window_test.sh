#!/usr/bin/env bash
# The program wrenbay under Xvfb on a generated game folder with the real
# material table: every shown car row carries its rendered icon, and the icon
# folder then holds one TGA file per shown car.
set -euo pipefail
source "$(dirname "$0")/window_lib.sh"
window_need_built "$wrenbay" "$sample"
window_need_installed python3 "$convert" /usr/bin/identify

window_sample_folder "$source_dir/data/defmat.txt"
mkdir icons

# At 1024 x 768 a pane paints the rows whose top edge lies above y 660:
# 16 rows, from y 48 on, 40 pixels apart.
python3 "$window_dir/car_names.py" . 16 >"$work/game.txt"
python3 "$window_dir/car_names.py" Garage 16 >"$work/garage.txt"
cut -d' ' -f2 "$work/game.txt" "$work/garage.txt" | sort -u >"$work/shown-ids.txt"

window_start_xvfb
window_start_wrenbay
# Counts the pixels of one icon place that differ from the pane background.
icon_pixels() {
    "$convert" "$work/window.png" -crop "60x40+$1+$2" +repage txt:- |
        awk 'NR > 1 && $0 !~ /#141414/' | wc -l
}
ok=no
for attempt in $(seq 1 50); do
    sleep 0.3
    window_screenshot "$work/window.png" || continue
    empty=0
    for row in $(seq 0 14); do
        [ "$(icon_pixels 8 $((48 + 40 * row)))" -gt 100 ] || [ "$row" -ge 12 ] || empty=$((empty + 1))
        [ "$(icon_pixels 420 $((48 + 40 * row)))" -gt 100 ] || empty=$((empty + 1))
    done
    if [ "$empty" = 0 ]; then ok=yes; break; fi
done
echo "every shown row has an icon: $ok"
window_key_to_end
window_expect_exit "Esc"
[ "$ok" = yes ] || window_fail "a shown row has no icon"

ls icons | sed 's/\.tga$//' | sort >"$work/icon-ids.txt"
diff "$work/shown-ids.txt" "$work/icon-ids.txt" || { echo "the icon folder does not hold exactly the shown cars' icons"; exit 1; }
for icon in icons/*.tga; do
    /usr/bin/identify -format '%w %h\n' "$icon" | grep -qx '60 40' || { echo "$icon is not a 60 x 40 picture"; exit 1; }
done
echo "icons window test passed"
