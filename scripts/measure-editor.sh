#!/usr/bin/env bash
# Measures the editor of the built plug-ins in JUCE's plug-in host under Xvfb:
#  - first open: how long the host waits while a fresh process opens the editor (the
#    picture is decoded then), against djpeg decoding the same picture in the same run,
#    and an open right after a close, while the picture is still cached;
#  - idle: CPU of the host process, of its busiest thread (the plug-in's message thread)
#    and of the X server while the editor stays open and no audio runs, next to the same
#    host with the plug-in loaded but no editor open (the host's own floor).
# Figures are medians over several runs. Not part of CI: timings depend on the machine.
#
#   bash scripts/measure-editor.sh [build dir] [runs] [idle seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/measure}"
runs="${2:-5}"
idle_seconds="${3:-10}"
picture=resources/guiFilmstripJpeg

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j 4 --target editor_measurement > /dev/null
measure="$build/tests/host/editor_measurement"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }'; }
now_ms() { date +%s%N | awk '{ printf "%.3f\n", $1 / 1e6 }'; }

display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2> /dev/null || true' EXIT
sleep 1
export DISPLAY="$display"

djpeg_times=()
for _ in $(seq "$runs"); do
    start=$(now_ms)
    djpeg -outfile /dev/null "$picture"
    end=$(now_ms)
    djpeg_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
done
djpeg_ms=$(printf '%s\n' "${djpeg_times[@]}" | median)
echo "djpeg $picture: ${djpeg_ms} ms"

# Runs the measuring host once per run with the given arguments; prints its result lines.
run_host() {
    for _ in $(seq "$runs"); do
        "$measure" "$@" 2> /dev/null | grep "idle_process_percent" || true
    done
}

for format in vst3 vst2; do
    with_editor=$(run_host "$format" "$idle_seconds" "$xvfb_pid")
    without_editor=$(run_host "$format" "$idle_seconds" "$xvfb_pid" --no-editor)
    of() { printf '%s\n' "$1" | field "$2" | median; }

    open_ms=$(of "$with_editor" open_ms)
    echo "$format first open: ${open_ms} ms until the host regains control" \
         "($(awk -v o="$open_ms" -v d="$djpeg_ms" 'BEGIN { printf "%.2f", o / d }') x djpeg)," \
         "picture on screen after $(of "$with_editor" open_shown_ms) ms;" \
         "open again while cached: $(of "$with_editor" reopen_ms) ms"
    echo "$format idle, editor open: busiest thread $(of "$with_editor" idle_busiest_thread_percent) %," \
         "process $(of "$with_editor" idle_process_percent) %, X server $(of "$with_editor" idle_x_server_percent) % of one core"
    echo "$format idle, no editor:   busiest thread $(of "$without_editor" idle_busiest_thread_percent) %," \
         "process $(of "$without_editor" idle_process_percent) %, X server $(of "$without_editor" idle_x_server_percent) % of one core"
done
