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
# The icons are written as they are rendered: first one file per shown car.
icons_written() { [ "$(ls icons | wc -l)" -ge "$(wc -l <"$work/shown-ids.txt")" ]; }
window_wait_seconds=60 window_wait_until icons_written || window_fail "the icon folder holds $(ls icons | wc -l) icons"
# The rows (of 15, 40 pixels apart from y 48) whose icon place, 60 x 40 at
# x $1, has at most 100 pixels that differ from the pane background.
rows_without_icon() {
    "$convert" "$work/window.png" -crop "60x600+$1+48" +repage txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /#141414/ { n[int($2 / 40)]++ }
            END { for (row = 0; row < 15; ++row) if (n[row] <= 100) print row }'
}
# The game folder's pane shows fewer cars than 12 rows.
every_row_has_icon() {
    window_screenshot "$work/window.png" || return 1
    [ -z "$(rows_without_icon 8 | awk '$1 < 12')" ] && [ -z "$(rows_without_icon 420)" ]
}
ok=no
window_wait_until every_row_has_icon && ok=yes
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
