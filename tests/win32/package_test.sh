#!/usr/bin/env bash
# The Windows package as a user meets it: the zip holds what it should, and
# unpacked into a folder of a fresh wine prefix, with no HOME (Windows sets
# none), wrenbay.exe finds its data and configuration beside itself whether
# it starts from another current folder or from its own (a double-click).
# The first start has no game folder configured: the drive search shows its
# text in a window, finds the game on E:, and the main screen follows; Esc
# saves the found folder into the package's wrenbay.cfg.
#   WRENBAY_PACKAGE_ZIP    the zip made by scripts/package-windows
#   WRENBAY_HOST_BUILD     a Linux build with tools/sample
set -euo pipefail

zip_file=${WRENBAY_PACKAGE_ZIP:?WRENBAY_PACKAGE_ZIP must name the package}
host=${WRENBAY_HOST_BUILD:?WRENBAY_HOST_BUILD must name the Linux build}
host=$(cd "$host" && pwd)
export WINEDEBUG=-all
WRENBAY_BUILD_DIR=$host
source "$(dirname "$0")/../window/window_lib.sh"
source "$(dirname "$0")/wine_lib.sh"
window_appear_seconds=60
window_need_built "$sample"
window_need_installed wine wineboot wineserver unzip "$convert"

# ---- what the zip holds

listing=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
[ "$listing" = "README.txt defmat.txt icons/ wrenbay.cfg wrenbay.exe " ] ||
    window_fail "the package holds: $listing"
unzip -q "$zip_file" -d "$work/unpacked"
x86_64-w64-mingw32-objdump -h "$work/unpacked/wrenbay.exe" | grep -q '\.debug' &&
    window_fail "wrenbay.exe is not stripped"
[ -z "$(x86_64-w64-mingw32-nm "$work/unpacked/wrenbay.exe" 2>/dev/null | head -1)" ] ||
    window_fail "wrenbay.exe still has symbols"
for file in wrenbay.cfg README.txt defmat.txt; do
    grep -q $'\r$' "$work/unpacked/$file" || window_fail "$file has no CR LF lines"
done
grep -q '^stunts=\s*$' "$work/unpacked/wrenbay.cfg" || window_fail "wrenbay.cfg has no stunts line to fill in"

# ---- a fresh prefix; drives D: (a tree of empty folders the search walks)
# and E: (the game) beside its C:

export WINEPREFIX=$work/prefix
wine_prepare_prefix || window_fail "wine could not set up its prefix"
stop_wine() { wineserver -k 2>/dev/null || true; }
trap 'stop_wine; window_cleanup' EXIT

mkdir -p "$work/drive_d" "$work/drive_e"
for i in $(seq 20); do (cd "$work/drive_d" && mkdir -p "a$i"/b{1..14}/c{1..14}); done
"$sample" "$work/drive_e/Stunts" >/dev/null || window_fail "sample game folder not written"
ln -s "$work/drive_d" "$WINEPREFIX/dosdevices/d:"
ln -s "$work/drive_e" "$WINEPREFIX/dosdevices/e:"
install=$WINEPREFIX/drive_c/Games/Wrenbay
mkdir -p "$install"
unzip -q "$zip_file" -d "$install"
cp "$install/wrenbay.cfg" "$work/shipped.cfg"

window_start_xvfb

# Waits for a window named Wrenbay 1.2 of the size and sets wid to it.
wait_for_window_of_size() {
    local id geometry
    for _ in $(seq 600); do
        for id in $(xdotool search --name '^Wrenbay 1\.2$' 2>/dev/null); do
            geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
            if grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry"; then
                wid=$id
                return 0
            fi
        done
        sleep 0.1
    done
    window_fail "no $1 x $2 window named Wrenbay 1.2"
}

# Fails unless the picture has light grey pixels in the rows of the text
# line (counted from 1) and none above; nothing bright red (screens A and B).
expect_text_line() {  # shot line
    local top=$((($2 - 1) * 16)) above
    [ "$("$convert" "$1" -crop "640x16+0+$top" +repage txt:- | grep -c '#AAAAAA')" -gt 0 ] ||
        window_fail "no text on line $2 of the text window"
    above=$("$convert" "$1" -crop "640x${top}+0+0" +repage txt:- | grep -c '#AAAAAA' || true)
    [ "$above" = 0 ] || window_fail "text above line $2 of the text window"
    "$convert" "$1" txt:- | grep -q '#FF5555' && window_fail "an error screen instead of the search"
    return 0
}

# Waits until the main screen has drawn its car rows: the icons it rendered
# are cached in the package's icons folder.
wait_for_icons() {
    for _ in $(seq 300); do
        [ -n "$(ls "$install/icons")" ] && return 0
        sleep 0.1
    done
    window_fail "no icon was cached in the package's icons folder"
}

# ---- started from another current folder: rule 2, the program's folder

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
xdotool mousemove 1270 1010
window_start_app 'Wrenbay 1.2' env -u HOME wine 'C:\Games\Wrenbay\wrenbay.exe'
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH x $HEIGHT" = "640 x 400" ] || window_fail "the first window is $WIDTH x $HEIGHT, not the 640 x 400 text window"
window_screenshot "$work/search.png" || window_fail "the text window could not be read"
# An empty line, then "Finding Stunts..."; the search is still walking D:.
expect_text_line "$work/search.png" 2
wait_for_window_of_size 1024 768
wait_for_icons
wine_give_focus
xdotool key Escape
window_expect_exit "Esc after the search"
tr -d '\r' <"$install/wrenbay.cfg" | grep -qx 'stunts=E:\\Stunts' ||
    window_fail "the found game folder was not saved: $(cat "$install/wrenbay.cfg")"
grep -q '^# Wrenbay configuration' "$install/wrenbay.cfg" || window_fail "the comments of wrenbay.cfg were lost"
[ -z "$(ls "$work/elsewhere")" ] || window_fail "the current folder received files: $(ls "$work/elsewhere")"
[ -d "$work/drive_e/Stunts/Garage" ] || window_fail "the sample garage went missing"

# ---- started by a double-click: the current folder is the program's

rm -f "$install"/icons/*
cd "$install"
window_start_app 'Wrenbay 1.2' env -u HOME wine wrenbay.exe
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH x $HEIGHT" = "1024 x 768" ] || window_fail "with the game folder saved the first window is $WIDTH x $HEIGHT"
wait_for_icons
wine_give_focus
xdotool key Escape
window_expect_exit "Esc after a double-click start"
cmp -s "$install/defmat.txt" "$work/unpacked/defmat.txt" || window_fail "defmat.txt changed"
echo "PASS: Windows package test"
