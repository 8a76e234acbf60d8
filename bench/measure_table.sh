#!/usr/bin/env bash
# Measures every figure of the performance table in one run, release build:
# the real program's CPU and memory under Xvfb (tools/measure_waits.sh), the
# screen update, then the side-by-side ratio of each bench program's rows.
#   bench/measure_table.sh [BUILD]   BUILD defaults to build/release
#   WRENBAY_MEASURE_SECONDS          seconds per case of the real program (30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench=$build/bench

echo "== the real program under Xvfb, 1024x768"
bash tools/measure_waits.sh "$build"

# One line per row: name, ratio, both medians and the row's label.
ratios() {  # program filter
    echo "== $1 --benchmark_filter='$2'"
    "$bench/$1" --benchmark_filter="$2" 2>/dev/null | awk '
        /ratio=/ {
            label = ""; ratio = subject = floor = "-"; last = 1
            for (i = 2; i <= NF; ++i) {
                if ($i ~ /^ratio=/) ratio = substr($i, 7)
                else if ($i ~ /^subject_us=/) subject = substr($i, 12)
                else if ($i ~ /^floor_us=/) floor = substr($i, 10)
                if ($i ~ /=/) last = i
            }
            # The label is what follows the counters.
            for (i = last + 1; i <= NF; ++i) label = label " " $i
            printf "  %-72s ratio %-9s subject %9s us  floor %9s us %s\n", $1, ratio, subject, floor, label
        }'
}

echo "== screen update (sdl_unlock_bench)"
if [ -n "${DISPLAY:-}" ]; then
    "$bench/sdl_unlock_bench" 2>/dev/null | grep -E '^(unlock|fill)'
else
    xvfb-run -a -s "-screen 0 1024x768x24" "$bench/sdl_unlock_bench" 2>/dev/null | grep -E '^(unlock|fill)'
fi

ratios car_moves_bench '.'
ratios load_pane_bench 'AgainstFloor|AgainstOrderedFloor'
ratios render_bench '.'
ratios tga_bench 'ToANewFile|Unnamed'
ratios startup_bench '.'
ratios pane_repaint_bench '.'
ratios path_lookup_bench 'VsOneStatusEach'
