#!/bin/sh
# Measures the desktop app in a 1280x800 window with SDL's software renderer:
#   - time from process start until the main menu is first drawn (and takes input)
#   - resident memory after start-up
#   - CPU share while idle on the main menu for ten seconds, music off and on
#   - time to draw one frame of a tracing screen
# under Xvfb when it is installed and under SDL's offscreen driver.
#
# usage: bench/desktop_measure.sh [path/to/brambleton]
# The app prints its frame timings when BRAM_FRAME_TIMING=1.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-"$here/build/app/brambleton"}
[ -x "$app" ] || { echo "no app at $app (give the path to brambleton)" >&2; exit 2; }
idle_seconds=${IDLE_SECONDS:-10}
runs=${RUNS:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/bram-measure-XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

export SDL_RENDER_DRIVER=software
export BRAM_FRAME_TIMING=1
ticks_per_second=$(getconf CLK_TCK)

now_ns() { date +%s%N; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
percentile95() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else { i = int(NR * 0.95 + 0.999); if (i > NR) i = NR; print v[i] } }'; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Start-up: a one-frame script; the app stamps the moment its first frame is presented.
measure_startup() {
    printf 'frames 1\n' > "$work/one.txt"
    : > "$work/first.txt"
    : > "$work/total.txt"
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$work/start.db"
        t0=$(now_ns)
        "$app" --windowed --ads off --prefs "$work/start.db" --script "$work/one.txt" 2> "$work/startup.err" > /dev/null
        t1=$(now_ns)
        first=$(sed -n 's/^frame_timing first_present_epoch_ns=//p' "$work/startup.err")
        [ -n "$first" ] && echo "$(( (first - t0) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }' >> "$work/first.txt"
        echo "$(( (t1 - t0) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }' >> "$work/total.txt"
        i=$((i + 1))
    done
    echo "  start-up to first drawn main menu: $(median < "$work/first.txt") ms (median of $runs)"
    echo "  whole one-frame run incl. exit:    $(median < "$work/total.txt") ms"
}

# Idle on the main menu: memory once started, then the CPU used over the idle time.
measure_idle() {
    label=$1
    prefs=$2
    "$app" --windowed --ads off --prefs "$prefs" 2> "$work/idle.err" > /dev/null &
    app_pid=$!
    sleep 2
    rss=$(awk '/^VmRSS/ { print $2, $3 }' "/proc/$app_pid/status")
    c0=$(cpu_ticks "$app_pid")
    sleep "$idle_seconds"
    c1=$(cpu_ticks "$app_pid")
    frames=$(grep -c '^frame_timing frame=' "$work/idle.err" || true)
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    share=$(awk -v t="$((c1 - c0))" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
    echo "  idle main menu, music $label: CPU ${share}% over ${idle_seconds} s; resident memory after start-up $rss; frames drawn in all: $frames"
}

# One frame of a tracing screen: a trace with the trail pulsing, every frame drawn.
measure_frame() {
    cat > "$work/trace.txt" <<'EOF'
frames 3
down 0 3.078
move -0.465 2.084
move -0.93 1.09
move -1.395 0.097
up
frames 180
EOF
    "$app" --windowed --ads off --screen English_1 --prefs "$work/trace.db" --script "$work/trace.txt" 2> "$work/frame.err" > /dev/null
    # The first frames paint the pictures; the rest reuse them.
    sed -n 's/^frame_timing frame=\([0-9]*\) size=\([0-9x]*\) draw_ms=\([0-9.]*\) present_ms=\([0-9.]*\)$/\1 \2 \3 \4/p' "$work/frame.err" > "$work/frames.txt"
    size=$(awk 'NR == 1 { print $2 }' "$work/frames.txt")
    first=$(awk 'NR == 1 { print $3 }' "$work/frames.txt")
    awk '$1 > 10 { print $3 }' "$work/frames.txt" > "$work/draw.txt"
    awk '$1 > 10 { print $4 }' "$work/frames.txt" > "$work/present.txt"
    echo "  tracing screen $size: first frame (painting its pictures) $first ms;" \
        "later frames draw $(median < "$work/draw.txt") ms median, $(percentile95 < "$work/draw.txt") ms p95;" \
        "present $(median < "$work/present.txt") ms median ($(wc -l < "$work/draw.txt") frames)"
}

measure_all() {
    measure_startup
    echo "  (renderer $(sed -n 's/^frame_timing renderer=//p' "$work/startup.err" | head -n 1))"
    # The music switch is stored by a first run that presses it on the main menu.
    rm -f "$work/off.db" "$work/on.db"
    printf 'frames 2\npress Buttons/Music_Off\nframes 2\n' > "$work/off.txt"
    "$app" --windowed --ads off --prefs "$work/off.db" --script "$work/off.txt" 2> /dev/null > /dev/null
    measure_idle off "$work/off.db"
    measure_idle on "$work/on.db"
    measure_frame
}

echo "app: $app"
echo "cpu: $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //') ($(nproc) threads)"

if command -v Xvfb > /dev/null 2>&1; then
    display=:$(( 90 + $$ % 100 ))
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    sleep 1
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "== Xvfb ($display), SDL video driver x11"
        (export DISPLAY="$display" SDL_VIDEODRIVER=x11; measure_all)
    else
        echo "== Xvfb did not start: $(cat "$work/xvfb.log")"
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
else
    echo "== Xvfb is not installed; skipped"
fi

echo "== SDL offscreen driver"
(export SDL_VIDEODRIVER=offscreen; measure_all)
