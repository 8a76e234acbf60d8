#!/usr/bin/env bash
# Measures the real program's CPU use and memory under its own Xvfb, on the
# generated sample game folder with both panes full and their icons rendered:
# idle in the main loop, with the command line open, with the header editor
# open, during Y/N questions and during Ctrl+F digit waits.
#   tools/measure_waits.sh [BUILD]   BUILD defaults to build/release
#   WRENBAY_MEASURE_SECONDS          seconds measured per case (30)
#   WRENBAY_MEASURE_SHOT             a picture file of the window as measured
# CPU is the program's run time (every thread, /proc/PID/task/*/schedstat)
# over the measured time, in percent of one core; memory is VmRSS and VmHWM
# of /proc/PID/status.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${WRENBAY_MEASURE_SECONDS:-30}
WRENBAY_BUILD_DIR=$(cd "${1:-build/release}" && pwd)
WRENBAY_SOURCE_DIR=$root
# The work folder, Xvfb, starting the program and ending it come from the
# window tests' library.
source "$root/tests/window/window_lib.sh"
window_need_built "$wrenbay" "$sample"

window_sample_folder "$root/data/defmat.txt"
mkdir -p icons
window_start_xvfb
window_start_wrenbay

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
    local total=0 ns _ task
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
    printf '%-28s CPU %6s%% of a core over %5.1f s\n' "$1" \
        "$(awk -v c="$measured_cpu" -v w="$measured_wall" 'BEGIN { printf "%.2f", 100 * c / w }')" \
        "$(awk -v w="$measured_wall" 'BEGIN { print w / 1e9 }')"
    measured_cpu=0
    measured_wall=0
}
memory() {
    grep -E '^(VmRSS|VmHWM)' /proc/"$app_pid"/status | tr -s ' \t' ' ' | tr '\n' ' '
    echo
}
# Presses the key, waits `before` s, measures `during` s, waits `after` s for
# the wait it opened to end, until `seconds` have been measured.
measure_cycles() {  # key before during after
    local cycles
    cycles=$(awk -v s="$seconds" -v d="$3" 'BEGIN { print int(s / d + 0.999) }')
    for _ in $(seq "$cycles"); do
        xdotool key --window "$wid" "$1"
        sleep "$2"
        measure sleep "$3"
        sleep "$4"
    done
}

[ -n "${WRENBAY_MEASURE_SHOT:-}" ] && window_screenshot "$WRENBAY_MEASURE_SHOT"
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
measure_cycles ctrl+q 0.3 2 1
report "Y/N question open"

# Ctrl+F waits a second for a digit, then renders the selected car's icon.
xdotool mousemove --window "$wid" 200 68 click 3 mousemove 1270 1010
sleep 0.5
measure_cycles ctrl+f 0.15 0.7 0.6
report "Ctrl+F digit wait open"

echo "memory at the end: $(memory)"
window_key_to_end
window_expect_exit "Esc"
