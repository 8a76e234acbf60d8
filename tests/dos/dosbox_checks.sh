# Sourced by scripts/test-dos after the loader's tests, with its helpers
# (write_conf, start_dosbox, wait_dosbox, fail, check_status, status_lines)
# and $dos_build, $host_build, $work: the DOS platform test program and the
# window test of WRENBAY.EXE in DOSBox.

# Each image's file holds the bytes its header counts (the loader refuses a
# shorter one as damaged).
for image in "$dos_build/app/wrenbay.img" "$dos_build/tests/dos/plattest.img"; do
    counted=$(od -An -tu4 -j16 -N4 "$image" | tr -d ' ')
    [ "$counted" = "$(stat -c %s "$image")" ] || fail "$image has $(stat -c %s "$image") bytes, its header counts $counted"
done

# ---- the platform test program
platform=$work/platform
mkdir -p "$platform/TMPOUT" "$work/second" "$platform/STALE"
# Temporary copies for removeStaleCopies: two from 2000, one fresh.
touch -d '2000-01-01 12:00' "$platform/STALE/~WR00009.TMP" "$platform/STALE/OTHER.TMP"
touch "$platform/STALE/~WR00010.TMP"
cp "$dos_build/tests/dos/PLATTEST.EXE" "$platform/"
{
    echo "mount d $work/second"
    echo "SET WRTEST=two words"
    echo "SET TEMP=C:\\TMPOUT"
    echo "PLATTEST > PLATTEST.TXT"
    echo "IF ERRORLEVEL 1 ECHO 1> PLATTEST.ST"
    echo "IF NOT ERRORLEVEL 1 ECHO 0> PLATTEST.ST"
} | write_conf platform "xms=true" "$platform"

echo "dos platform tests"
started=$(date +%s%N)
start_dosbox platform 120
wait_dosbox
platform_ms=$((($(date +%s%N) - started) / 1000000))
results=$platform/PLATTEST.TXT
if [ ! -s "$results" ]; then
    fail "PLATTEST.TXT was not written"
else
    tr -d '\r' <"$results" | grep -v '^run ' | sed 's/^/  /'
    if grep -q '^FAIL' "$results"; then fail "the platform tests have failures"; fi
    if ! tr -d '\r' <"$results" | tail -1 | grep -qx '[0-9]* passed, 0 failed'; then
        fail "the platform tests did not finish (last case: $(tr -d '\r' <"$results" | grep '^run ' | tail -1))"
    fi
fi
drive=$platform check_status PLATTEST 0
# Every scratch folder and captured output is gone again.
leftovers=$(cd "$platform" && ls -d PT* STALE TMPOUT/* ../second/* 2>/dev/null || true)
[ -z "$leftovers" ] || fail "the platform tests left $leftovers"
echo "dos platform tests: $platform_ms ms in DOSBox"

# ---- WRENBAY.EXE on the sample folder
game=$work/game
"$host_build/tools/sample" "$game" >/dev/null || fail "sample folder not written"
cp "$dos_build/app/WRENBAY.EXE" "$source_dir/data/defmat.txt" "$game/"
mkdir -p "$game/icons"
group=$(grep '^group=' "$game/wrenbay.cfg")
printf '%s\r\n' "# Wrenbay in DOSBox" 'stunts=C:\' 'garage=Garage|C:\GARAGE' 'garage=Junk|C:\JUNK' "$group" \
    "defaultcar=coun" "autoupdate=never" >"$game/wrenbay.cfg"
written_cfg=$(cat "$game/wrenbay.cfg")
# The headless backend's first frame of the same folder, drive C: mapped to a copy of it.
cp -r "$game" "$work/reference"
(cd "$work/reference" && WRENBAY_DRIVE_C="$work/reference" "$host_build/tools/headless_frame" "$work/expected.ppm") ||
    fail "no headless frame"
python3 "$source_dir/tests/window/car_names.py" "$game/Garage" 2 >"$work/garage-rows.txt"
moved_id=$(sed -n 2p "$work/garage-rows.txt" | cut -d' ' -f2 | tr 'a-z' 'A-Z')
ls "$game/Garage" | sort >"$work/garage-before.txt"
{
    echo "WRENBAY.EXE"
    echo "IF ERRORLEVEL 1 ECHO 1> WRENBAY.ST"
    echo "IF NOT ERRORLEVEL 1 ECHO 0> WRENBAY.ST"
} | write_conf game "xms=true" "$game"

# Pixels of the screenshot $1 that differ from $2 by more than the 16-bit
# mode's steps (DOSBox widens 5 and 6 bits by shifting).
differing_pixels() {
    "$compare" -metric AE -fuzz 4% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
# The region $2 (WxH+X+Y) of screenshot $1 as text, for comparing two regions.
region() { "$convert" "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

echo "dos window test"
started=$(date +%s%N)
start_dosbox game 120
window_ms=
first_frame=no
for _ in $(seq 300); do
    if window_screenshot "$work/dos.png" && [ "$(/usr/bin/identify -format %w "$work/dos.png" 2>/dev/null)" = 1024 ]; then
        # The frame is whole when no more than the drawn pointer differs.
        if [ "$(differing_pixels "$work/dos.png" "$work/expected.ppm")" -le 200 ]; then
            first_frame=yes
            window_ms=$((($(date +%s%N) - started) / 1000000))
            break
        fi
    fi
    sleep 0.1
done
if [ "$first_frame" = yes ]; then
    echo "first frame $window_ms ms after DOSBox started"
else
    cp "$work/dos.png" "$source_dir/build/dos-window-last.png" 2>/dev/null || true
    fail "the screen never showed the headless backend's first frame ($(differing_pixels "$work/dos.png" "$work/expected.ppm") pixels differ)"
fi
# Both panes show icons: the first rows' icon places are not the pane background.
for place in 8x48 420x48; do
    x=${place%x*} y=${place#*x}
    painted=$("$convert" "$work/dos.png" -crop "60x40+$x+$y" +repage txt:- | awk 'NR > 1 && $0 !~ /#141414/' | wc -l)
    [ "$painted" -gt 100 ] || fail "no icon at $x,$y ($painted pixels)"
done

if [ "$first_frame" = yes ]; then
    # Tab makes the garage pane active, Down scrolls it a row: its second
    # row moves into the first.
    before_row=$(region "$work/dos.png" 380x40+412+88)
    xdotool mousemove --window "$wid" 1000 740 sleep 0.2 windowfocus "$wid" key Tab sleep 0.3 key Down
    scrolled=no
    for _ in $(seq 30); do
        sleep 0.2
        window_screenshot "$work/keys.png" || continue
        if [ "$(region "$work/keys.png" 380x40+412+48)" = "$before_row" ]; then scrolled=yes; break; fi
    done
    [ "$scrolled" = yes ] || fail "Tab and Down did not scroll the garage pane"

    # A right click selects the garage's first shown car (its second), a
    # left-button drag drops it onto the game folder's pane.
    xdotool mousemove --window "$wid" 600 60 sleep 0.3 click 3 sleep 0.5
    xdotool mousedown 1 sleep 0.3 mousemove --window "$wid" 500 200 sleep 0.2 mousemove --window "$wid" 200 300 sleep 0.3 mouseup 1
    moved=no
    for _ in $(seq 50); do
        sleep 0.2
        if [ -e "$game/CAR$moved_id.RES" ] && [ ! -e "$game/GARAGE/CAR$moved_id.RES" ] && [ ! -e "$game/Garage/CAR$moved_id.RES" ]; then
            moved=yes
            break
        fi
    done
    [ "$moved" = yes ] || fail "the drag did not move car $moved_id into the game folder"
    ls "$game/Garage" | sort >"$work/garage-after.txt"
    left=$(comm -23 "$work/garage-before.txt" "$work/garage-after.txt" | tr '\n' ' ')
    for file in $left; do
        [ -e "$game/$file" ] || fail "$file left the garage but is not in the game folder"
    done
    [ -z "$(comm -13 "$work/garage-before.txt" "$work/garage-after.txt")" ] || fail "the garage gained files"
    echo "moved: $left"

    # Shift held (the keyboard interrupt's table) makes a right click select a
    # range: three cars, which a drag moves together.
    cars() { ls "$1" | grep -ic '^car.*\.res$' || true; }
    game_cars=$(cars "$game") garage_cars=$(cars "$game/Garage")
    xdotool mousemove --window "$wid" 600 60 sleep 0.3 click 3 sleep 0.3
    xdotool keydown Shift_L sleep 0.3 mousemove --window "$wid" 600 140 sleep 0.3 click 3 sleep 0.3 keyup Shift_L sleep 0.3
    xdotool mousedown 1 sleep 0.3 mousemove --window "$wid" 500 200 sleep 0.2 mousemove --window "$wid" 200 300 sleep 0.3 mouseup 1
    for _ in $(seq 50); do
        sleep 0.2
        [ "$(cars "$game")" = $((game_cars + 3)) ] && [ "$(cars "$game/Garage")" = $((garage_cars - 3)) ] && break
    done
    [ "$(cars "$game")" = $((game_cars + 3)) ] && [ "$(cars "$game/Garage")" = $((garage_cars - 3)) ] ||
        fail "Shift and a right click did not select three cars to move: game folder $(cars "$game"), garage $(cars "$game/Garage")"
    # newgarage without a folder adds the program's own (DOS has no home folder).
    xdotool mousemove --window "$wid" 1000 740 sleep 0.2 windowfocus "$wid" key Return sleep 0.5
    xdotool type --delay 60 "newgarage Mine"
    xdotool sleep 0.3 key Return sleep 0.5 key Escape
fi
wait_dosbox
drive=$game check_status WRENBAY 0
config=$(ls "$game" | grep -ix 'wrenbay.cfg' || true)
if [ -z "$config" ]; then
    fail "wrenbay.cfg is gone"
else
    [ "$(cat "$game/$config")" != "$written_cfg" ] || fail "Esc did not rewrite wrenbay.cfg"
    grep -q $'^garage=Junk|C:\\\\JUNK\r$' "$game/$config" || fail "the rewritten wrenbay.cfg lost a garage: $(cat "$game/$config")"
    grep -q $'^garage=Mine|C:\\\\\r$' "$game/$config" || fail "newgarage did not add the program's folder: $(cat "$game/$config")"
    ! ls "$game" | grep -qix 'temp.cfg' || fail "temp.cfg was left"
fi
echo "dos window test: WRENBAY.EXE $(stat -c %s "$dos_build/app/WRENBAY.EXE") bytes"
