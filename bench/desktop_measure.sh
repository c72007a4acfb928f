#!/bin/sh
# Measures the desktop app under Xvfb (1920x1080, no window manager), with
# its default renderer choice, side by side with build/bench/baseline_window
# (the least an SDL program does to show a window and paint it once):
#   - first paint: from exec until the window's pixels change on the screen,
#     as seen by another X client (build/bench/first_change), full screen and
#     in a 1280x800 window, runs interleaved with the baseline's
#   - resident memory, threads and whether OpenGL is loaded, on the main menu
#   - CPU share while idle on the main menu and on a tracing screen
#   - frame cost while a finger traces (world step + draw + present)
#   - board frame cost with 5000 strokes and with one ten-minute stroke
#   - resident memory after visiting every screen through the menus
#
# usage: bench/desktop_measure.sh [path/to/brambleton]
# RUNS (default 7) first-paint runs each; IDLE_SECONDS (default 10).
# The app prints its frame timings when BRAM_FRAME_TIMING=1; BRAM_NO_PACING=1
# lets a script's frames follow each other without waiting for real time.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-"$here/build/app/brambleton"}
bench_dir=$(dirname "$app")/../bench
baseline="$bench_dir/baseline_window"
watcher="$bench_dir/first_change"
[ -x "$app" ] || { echo "no app at $app (give the path to brambleton)" >&2; exit 2; }
for tool in "$baseline" "$watcher"; do
    [ -x "$tool" ] || { echo "no $tool (build the bench targets)" >&2; exit 2; }
done
command -v Xvfb > /dev/null 2>&1 || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
idle_seconds=${IDLE_SECONDS:-10}
runs=${RUNS:-7}

work=$(mktemp -d "${TMPDIR:-/tmp}/bram-measure-XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

ticks_per_second=$(getconf CLK_TCK)
# One preference file for all runs: the renderer probe's answer is remembered beside it.
prefs="$work/prefs/prefs.db"
mkdir -p "$work/prefs"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
percentile95() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else { i = int(NR * 0.95 + 0.999); if (i > NR) i = NR; print v[i] } }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mib() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$1/status"; }
gl_loaded() { if grep -q -E 'libGLX|libGL\.so|libEGL|_dri\.so|llvmpipe|libLLVM' "/proc/$1/maps"; then echo yes; else echo no; fi; }
# Frame cost in ms (step + draw + present) of the frame_timing lines in $1 whose frame number is above $2.
frame_costs() {
    sed -n 's/^frame_timing frame=\([0-9]*\) size=[0-9x]* draw_ms=\([0-9.]*\) present_ms=\([0-9.]*\) step_ms=\([0-9.]*\).*/\1 \2 \3 \4/p' "$1" |
        awk -v from="$2" -v to="${3:-999999999}" '$1 > from && $1 <= to { printf "%.3f\n", $2 + $3 + $4 }'
}

# Milliseconds from exec until another X client sees the screen's middle change.
first_paint() {
    fifo="$work/watch.fifo"
    rm -f "$fifo"
    mkfifo "$fifo"
    "$watcher" 5 > "$fifo" &
    watch_pid=$!
    exec 3< "$fifo"
    read -r ready <&3
    t0=$(now_ns)
    "$@" > /dev/null 2>&1 &
    app_pid=$!
    t1=""
    read -r t1 <&3 || true
    exec 3<&-
    wait "$watch_pid" 2>/dev/null || true
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    [ -n "$t1" ] && echo "$(( (t1 - t0) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }'
    sleep 0.3
}

measure_first_paint() {
    : > "$work/fp_app_full"; : > "$work/fp_base_full"; : > "$work/fp_app_win"; : > "$work/fp_base_win"
    i=0
    while [ "$i" -lt "$runs" ]; do
        first_paint "$app" --ads off --prefs "$prefs" >> "$work/fp_app_full"
        first_paint "$baseline" >> "$work/fp_base_full"
        first_paint "$app" --windowed --ads off --prefs "$prefs" >> "$work/fp_app_win"
        first_paint "$baseline" --windowed >> "$work/fp_base_win"
        i=$((i + 1))
    done
    for mode in full win; do
        a=$(median < "$work/fp_app_$mode")
        b=$(median < "$work/fp_base_$mode")
        label=$([ "$mode" = full ] && echo "full screen" || echo "1280x800 window")
        echo "first paint, $label: app $a ms, baseline $b ms, ratio $(ratio "$a" "$b") (medians of $runs)"
    done
}

# Starts the app (or the baseline) with $@, waits, measures memory and CPU over the idle time.
measure_idle() {
    label=$1
    shift
    env BRAM_FRAME_TIMING=1 "$@" 2> "$work/idle.err" > /dev/null &
    app_pid=$!
    sleep 2
    rss=$(rss_mib "$app_pid")
    n=$(threads "$app_pid")
    gl=$(gl_loaded "$app_pid")
    c0=$(cpu_ticks "$app_pid")
    sleep "$idle_seconds"
    c1=$(cpu_ticks "$app_pid")
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    share=$(awk -v t="$((c1 - c0))" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
    frames=$(grep -c '^frame_timing frame=' "$work/idle.err" || true)
    echo "$label: ${share} % of a core over ${idle_seconds} s idle, ${rss} MiB resident, $n threads, OpenGL loaded: $gl, frames presented: $frames"
}

measure_tracing() {
    # A finger tracing the first stroke of A back and forth, a point a frame.
    awk 'BEGIN { print "frames 30"; print "down 0 3.078";
        for (k = 0; k < 6; k++) for (i = 1; i <= 60; i++) { t = (k % 2 == 0) ? i / 60 : 1 - i / 60;
            printf "move %.3f %.3f\n", -3.1 * t, 3.078 - 6.8 * t }
        print "up"; print "frames 30" }' > "$work/trace.txt"
    BRAM_FRAME_TIMING=1 "$app" --ads off --prefs "$prefs" --screen English_1 --script "$work/trace.txt" \
        2> "$work/trace.err" > /dev/null &
    app_pid=$!
    t0=$(now_ns)
    c0=$(cpu_ticks "$app_pid")
    c1=$c0
    while kill -0 "$app_pid" 2>/dev/null; do
        c1=$(cpu_ticks "$app_pid" 2>/dev/null || echo "$c1")
        sleep 0.2
    done
    t1=$(now_ns)
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    frame_costs "$work/trace.err" 31 390 > "$work/trace_costs"
    size=$(sed -n 's/^frame_timing frame=[0-9]* size=\([0-9x]*\).*/\1/p' "$work/trace.err" | head -n 1)
    share=$(awk -v t="$((c1 - c0))" -v hz="$ticks_per_second" -v ns="$((t1 - t0))" 'BEGIN { printf "%.1f", 100 * t / hz / (ns / 1e9) }')
    echo "tracing English_1 at $size: frame cost $(median < "$work/trace_costs") ms median, $(percentile95 < "$work/trace_costs") ms p95 ($(wc -l < "$work/trace_costs") frames); whole run ${share} % of a core"
}

measure_board() {
    # 5000 short strokes at random places, with a probe stroke of 60 points after the 1st, 1000th and 5000th.
    awk 'BEGIN { srand(1); print "frames 3"; f = 3;
        for (s = 1; s <= 5000; s++) {
            x = -4.5 + 9 * rand(); y = -4 + 8 * rand(); printf "down %.3f %.3f\n", x, y;
            for (i = 1; i <= 6; i++) printf "move %.3f %.3f\n", x + 0.08 * i, y + 0.05 * i;
            print "up"; f += 8
            if (s == 1 || s == 1000 || s == 5000) {
                print "down 0 0"; for (i = 1; i <= 60; i++) printf "move %.3f %.3f\n", 0.02 * i, 0.01 * i; print "up";
                printf "%d %d\n", s, f > "/dev/stderr"; f += 62 } }
        print "frames 3" }' > "$work/strokes.txt" 2> "$work/probes.txt"
    BRAM_FRAME_TIMING=1 BRAM_NO_PACING=1 "$app" --ads off --prefs "$prefs" --screen BlackBoard --script "$work/strokes.txt" \
        2> "$work/strokes.err" > /dev/null
    line="board, frame cost while drawing a 60-point stroke:"
    while read -r strokes at; do
        frame_costs "$work/strokes.err" "$at" "$((at + 62))" > "$work/probe_costs"
        line="$line after $strokes strokes $(median < "$work/probe_costs") ms median, $(percentile95 < "$work/probe_costs") ms p95;"
    done < "$work/probes.txt"
    echo "$line"
    # One stroke of ten minutes: 36,000 points.
    awk 'BEGIN { print "frames 3"; print "down -4 -4";
        for (i = 0; i < 36000; i++) printf "move %.3f %.3f\n", 4 * sin(i * 0.007), 3.8 * cos(i * 0.0053);
        print "up"; print "frames 3" }' > "$work/long.txt"
    BRAM_FRAME_TIMING=1 BRAM_NO_PACING=1 "$app" --ads off --prefs "$prefs" --screen BlackBoard --script "$work/long.txt" \
        2> "$work/long.err" > /dev/null
    frame_costs "$work/long.err" 10 1010 > "$work/long_first"
    frame_costs "$work/long.err" 35000 36000 > "$work/long_last"
    echo "board, one ten-minute stroke: frame cost $(median < "$work/long_first") ms median at its first 1000 points," \
        "$(median < "$work/long_last") ms median (p95 $(percentile95 < "$work/long_last") ms) at its last 1000"
}

measure_every_screen() {
    # Every screen through the menus, then back on the main menu.
    {
        visit() { # count of letters on the menu; what brings the menu back after the back key, if it does not
            i=1
            while [ "$i" -le "$1" ]; do
                printf 'press Letters/Letter_%d\nframes 10\nback\nframes 5\n' "$i"
                [ -n "${2:-}" ] && printf '%s\n' "$2"
                i=$((i + 1))
            done
        }
        echo "frames 10"
        echo "press Buttons/English"; echo "press Buttons/Capitals"; visit 26; echo "back"
        echo "press Buttons/Small"; visit 26; echo "back"; echo "back"
        echo "press Buttons/Numbers"; visit 10; echo "press Buttons/Back"
        echo "press Buttons/Shapes"; visit 10 "press Buttons/Shapes"; echo "back"
        echo "press Buttons/Tamil"; echo "press Buttons/Vowels"; visit 12; echo "back"
        echo "press Buttons/Aytham"; echo "frames 10"; echo "press Buttons/Back"
        echo "press Buttons/Consonants"; visit 18; echo "press Buttons/Back"
        echo "press Buttons/Combined"; echo "frames 10"; echo "press Pages/Page_1/Letter_2"; echo "frames 10"
        echo "press Buttons/Back"; echo "back"; echo "back"
        echo "press Buttons/Board"; echo "frames 10"; echo "press Buttons/Home"
        echo "wait 4"
        echo "dump $work/walk.json"
    } > "$work/walk.txt"
    "$app" --ads off --prefs "$prefs" --script "$work/walk.txt" 2> /dev/null > /dev/null &
    app_pid=$!
    peak=0
    last=0
    while kill -0 "$app_pid" 2>/dev/null; do
        now=$(rss_mib "$app_pid" 2>/dev/null || echo "$last")
        last=$now
        peak=$(awk -v a="$peak" -v b="$now" 'BEGIN { print (b > a) ? b : a }')
        sleep 0.25
    done
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    screen=$(sed -n 's/^ *"screen": "\([^"]*\)".*/\1/p' "$work/walk.json" | head -n 1)
    echo "after visiting every screen: ${last} MiB resident back on '$screen' (peak ${peak} MiB)"
}

echo "app: $app"
echo "cpu: $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //') ($(nproc) threads); $(date -u '+%Y-%m-%d %H:%M UTC')"

display=:$(( 90 + $$ % 100 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
echo "== Xvfb $display 1920x1080, no window manager"

# A first run finds out what OpenGL there is; later runs remember it.
printf 'frames 30\n' > "$work/warm.txt"
BRAM_FRAME_TIMING=1 "$app" --ads off --prefs "$prefs" --log --script "$work/warm.txt" 2> "$work/warm.err" > /dev/null
sleep 2
BRAM_FRAME_TIMING=1 "$app" --ads off --prefs "$prefs" --log --script "$work/warm.txt" 2> "$work/warm.err" > /dev/null
echo "renderer: $(sed -n 's/.*desktop: window on .*drawing with \(.*\)$/\1/p' "$work/warm.err" | head -n 1)"

measure_first_paint
measure_idle "main menu, full screen" "$app" --ads off --prefs "$prefs"
measure_idle "baseline, full screen" "$baseline"
measure_idle "tracing screen English_1 left idle, full screen" "$app" --ads off --prefs "$prefs" --screen English_1
measure_tracing
measure_board
measure_every_screen
