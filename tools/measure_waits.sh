#!/usr/bin/env bash
# Measures the real program's CPU use and memory under its own Xvfb, on the
# generated sample game folder with both panes full and their icons rendered:
# idle in the main loop, with the command line open, with the header editor
# open, during Y/N questions and during Ctrl+F digit waits, 30 s each.
#   tools/measure_waits.sh [BUILD]   BUILD defaults to build/release
# CPU is the program's run time (every thread, /proc/PID/task/*/schedstat)
# over the measured time, in percent of one core; memory is VmRSS and VmHWM
# of /proc/PID/status.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build/release}" && pwd)
seconds=${WRENBAY_MEASURE_SECONDS:-30}
wrenbay=$build/app/wrenbay
sample=$build/tools/sample
for program in "$wrenbay" "$sample"; do
    [ -x "$program" ] || { echo "$program is not built" >&2; exit 1; }
done
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$sample" "$work/demo" >/dev/null
cp "$root/data/defmat.txt" "$work/demo/defmat.txt"
mkdir -p "$work/demo/icons"
cd "$work/demo"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '\n' <"$work/display")

xdotool mousemove 1270 1010
"$wrenbay" >"$work/app.out" 2>&1 &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Wrenbay 1.2$' | head -1)

# Waits until the icon folder has stopped growing for a second.
icons_settle() {
    local before=-1 now
    for _ in $(seq 100); do
        now=$(find icons -type f | wc -l)
        [ "$now" = "$before" ] && [ "$now" -gt 0 ] && return 0
        before=$now
        sleep 1
    done
}
icons_settle
# The left pane shows the 40 cars of the garage too: a left click on the
# source pane's garage row.
xdotool mousemove --window "$wid" 900 30 click 1
sleep 0.3
xdotool mousemove 1270 1010
icons_settle
sleep 1

# The program's run time so far in nanoseconds, every thread.
run_ns() {
    local total=0 ns _
    for task in /proc/"$app_pid"/task/*; do
        read -r ns _ <"$task/schedstat" || continue
        total=$((total + ns))
    done
    echo "$total"
}
now_ns() { date +%s%N; }

# Runs "$@" (which waits) and adds its run time and wall time to the totals.
measured_cpu=0
measured_wall=0
measure() {
    local cpu0 wall0
    cpu0=$(run_ns)
    wall0=$(now_ns)
    "$@"
    measured_cpu=$((measured_cpu + $(run_ns) - cpu0))
    measured_wall=$((measured_wall + $(now_ns) - wall0))
}
report() {
    local percent
    percent=$(awk -v c="$measured_cpu" -v w="$measured_wall" 'BEGIN { printf "%.2f", 100 * c / w }')
    printf '%-28s CPU %6s%% of a core over %5.1f s\n' "$1" "$percent" \
        "$(awk -v w="$measured_wall" 'BEGIN { print w / 1e9 }')"
    measured_cpu=0
    measured_wall=0
}
memory() {
    grep -E '^(VmRSS|VmHWM)' /proc/"$app_pid"/status | tr -s ' \t' ' ' | tr '\n' ' '
    echo
}

# WRENBAY_MEASURE_SHOT names a picture file of the window as measured.
[ -n "${WRENBAY_MEASURE_SHOT:-}" ] && import -window "$wid" "$WRENBAY_MEASURE_SHOT"
echo "memory after start-up, both panes full: $(memory)"

measure sleep "$seconds"
report "idle in the main loop"

xdotool key --window "$wid" Return
sleep 0.5
measure sleep "$seconds"
report "command line open"
xdotool key --window "$wid" Escape
sleep 0.5

# The header editor opens while the right button is held on pane 1's header
# and stays open after the release.
xdotool mousemove --window "$wid" 600 20 mousedown 3
sleep 0.3
xdotool mouseup 3 mousemove 1270 1010
sleep 0.5
measure sleep "$seconds"
report "header editor open"
xdotool key --window "$wid" Escape
sleep 0.5

# Ctrl+Q asks for 3 seconds; no answer keeps the program running.
cycles=$(( (seconds + 2) / 2 ))
for _ in $(seq "$cycles"); do
    xdotool key --window "$wid" ctrl+q
    sleep 0.3
    measure sleep 2
    sleep 1
done
report "Y/N question open"

# Ctrl+F waits a second for a digit, then renders the selected car's icon.
xdotool mousemove --window "$wid" 200 68 click 3 mousemove 1270 1010
sleep 0.5
cycles=$(( seconds * 10 / 7 ))
for _ in $(seq "$cycles"); do
    xdotool key --window "$wid" ctrl+f
    sleep 0.15
    measure sleep 0.7
    sleep 0.6
done
report "Ctrl+F digit wait open"

echo "memory at the end: $(memory)"
# The program may be gone before the key's release reaches its window.
xdotool key --window "$wid" Escape 2>/dev/null || true
wait "$app_pid" || true
app_pid=""
