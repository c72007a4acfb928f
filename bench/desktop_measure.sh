#!/bin/sh
# Measures the desktop app under Xvfb (1920x1080, no window manager), with
# its default renderer choice, side by side with build/bench/baseline_window
# (the least an SDL program does to show a window of the same size and paint
# it once) and, when they are installed, Tux Paint and GCompris (Debian's
# tuxpaint and gcompris-qt; installing them is part of setting up the
# measurement: apt-get install tuxpaint gcompris-qt libqt5svg5):
#   - first paint: from exec until the window's pixels change on the screen,
#     as seen by another X client (build/bench/first_change), full screen and
#     in a 1280x800 window (the others full screen only), runs interleaved;
#     the app's also without the pictures its last start kept (pictures.cache
#     beside the preferences), as at a first start
#   - resident memory, threads and whether OpenGL is loaded, on the main menu
#     and on a glyph screen
#   - CPU share while left untouched on the main menu and on a tracing screen
#   - frame cost while a finger traces, split into the world's step (logic),
#     drawing (until the renderer has run its queued calls) and presenting
#   - the board's frame cost after 1, 1000 and 5000 strokes, and with one
#     ten-minute stroke
#   - resident memory after visiting every screen through the menus, and its peak
#
# usage: bench/desktop_measure.sh [path/to/brambleton]
# RUNS (default 7) first-paint runs each; IDLE_SECONDS (default 60);
# PARTS (default all): some of first_paint memory idle tracing board walk.
# COMPARE_APP: another build of the app (the one before a change), whose first
# paint is measured in the same interleaved runs; COMPARE_ARGS: its options
# (such as --content DIR for a binary outside a build tree).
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
idle_seconds=${IDLE_SECONDS:-60}
runs=${RUNS:-7}
parts=${PARTS:-first_paint memory idle tracing board walk}
wants() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }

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
# Ends a measured program: asked first, then made to (a program may ask before it quits).
stop() {
    kill "$1" 2>/dev/null || return 0
    n=0
    while kill -0 "$1" 2>/dev/null && [ "$n" -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
percentile95() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else { i = int(NR * 0.95 + 0.999); if (i > NR) i = NR; print v[i] } }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mib() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$1/status"; }
gl_loaded() { if grep -q -E 'libGLX|libGL\.so|libEGL|_dri\.so|llvmpipe|libLLVM' "/proc/$1/maps"; then echo yes; else echo no; fi; }
# Frame costs in ms of the frame_timing lines in $1 whose frame number is above $2 (and at most $3):
# one line a frame, "total step draw present".
frame_costs() {
    sed -n 's/^frame_timing frame=\([0-9]*\) size=[0-9x]* draw_ms=\([0-9.]*\) present_ms=\([0-9.]*\) step_ms=\([0-9.]*\).*/\1 \2 \3 \4/p' "$1" |
        awk -v from="$2" -v to="${3:-999999999}" '$1 > from && $1 <= to { printf "%.3f %.3f %.3f %.3f\n", $2 + $3 + $4, $4, $2, $3 }'
}
# "median ms (p95)" of column $2 of the frame_costs in file $1.
column_stats() { cut -d' ' -f"$2" "$1" > "$1.col"; echo "$(median < "$1.col") ($(percentile95 < "$1.col"))"; }
# The split of a frame's cost: "total M (p95 P): logic M, drawing M, presenting M ms (N frames)".
cost_split() {
    echo "$(column_stats "$1" 1) ms: logic $(column_stats "$1" 2), drawing $(column_stats "$1" 3), presenting $(column_stats "$1" 4) ms, medians (p95) of $(wc -l < "$1") frames"
}

# Milliseconds from exec until another X client sees the screen's middle change.
first_paint() {
    fifo="$work/watch.fifo"
    rm -f "$fifo"
    mkfifo "$fifo"
    "$watcher" 20 > "$fifo" &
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
    stop "$app_pid"
    app_pid=""
    [ -n "$t1" ] && echo "$(( (t1 - t0) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }'
    sleep 0.3
}

# Tux Paint and GCompris, when installed, each with a home of its own: GCompris
# without its first-run welcome dialog, both without sound.
others=""
if command -v tuxpaint > /dev/null 2>&1; then others="$others tuxpaint"; fi
if command -v gcompris-qt > /dev/null 2>&1 || [ -x /usr/games/gcompris-qt ]; then others="$others gcompris"; fi
other_home="$work/home"
mkdir -p "$other_home/.config/gcompris"
printf '[Internal]\nexeCount=5\nlastGCVersionRan=99999\n' > "$other_home/.config/gcompris/gcompris-qt.conf"
run_other() { # name: full screen, as a child would start it
    case "$1" in
        tuxpaint)
            set -- tuxpaint --fullscreen=yes --1920x1080 --nosound --nolockfile ;;
        gcompris)
            gc=$(command -v gcompris-qt || echo /usr/games/gcompris-qt)
            set -- "$gc" -f -m ;;
    esac
    exec env HOME="$other_home" XDG_CONFIG_HOME="$other_home/.config" XDG_CACHE_HOME="$other_home/.cache" "$@"
}
label_of() { case "$1" in tuxpaint) echo "Tux Paint" ;; gcompris) echo "GCompris" ;; *) echo "$1" ;; esac; }

measure_first_paint() {
    for f in app_full base_full app_win base_win; do : > "$work/fp_$f"; done
    for o in $others; do : > "$work/fp_${o}_full"; done
    : > "$work/fp_cmp_full"; : > "$work/fp_cmp_win"
    : > "$work/fp_cold_full"; : > "$work/fp_cold_win"
    # A start without the painted pictures kept from the last one (a first
    # start, or one after an update): its own preferences, the cache removed.
    mkdir -p "$work/cold_prefs"
    cp "$work/prefs/opengl-probe.txt" "$work/cold_prefs/" 2>/dev/null || true
    # The compared app knows this machine's OpenGL as this one does.
    mkdir -p "$work/cmp_prefs"
    cp "$work/prefs/opengl-probe.txt" "$work/cmp_prefs/" 2>/dev/null || true
    i=0
    while [ "$i" -lt "$runs" ]; do
        first_paint "$app" --ads off --prefs "$prefs" >> "$work/fp_app_full"
        first_paint "$baseline" >> "$work/fp_base_full"
        first_paint "$app" --windowed --ads off --prefs "$prefs" >> "$work/fp_app_win"
        first_paint "$baseline" --windowed >> "$work/fp_base_win"
        rm -f "$work/cold_prefs/pictures.cache"
        first_paint "$app" --ads off --prefs "$work/cold_prefs/prefs.db" >> "$work/fp_cold_full"
        rm -f "$work/cold_prefs/pictures.cache"
        first_paint "$app" --windowed --ads off --prefs "$work/cold_prefs/prefs.db" >> "$work/fp_cold_win"
        for o in $others; do first_paint run_other "$o" >> "$work/fp_${o}_full"; done
        if [ -n "${COMPARE_APP:-}" ]; then
            # shellcheck disable=SC2086
            first_paint "$COMPARE_APP" ${COMPARE_ARGS:-} --ads off --prefs "$work/cmp_prefs/prefs.db" >> "$work/fp_cmp_full"
            # shellcheck disable=SC2086
            first_paint "$COMPARE_APP" ${COMPARE_ARGS:-} --windowed --ads off --prefs "$work/cmp_prefs/prefs.db" >> "$work/fp_cmp_win"
        fi
        i=$((i + 1))
    done
    for mode in full win; do
        a=$(median < "$work/fp_app_$mode")
        b=$(median < "$work/fp_base_$mode")
        label=$([ "$mode" = full ] && echo "full screen" || echo "1280x800 window")
        cold=$(median < "$work/fp_cold_$mode")
        line="first paint, $label: app $a ms, baseline $b ms, ratio $(ratio "$a" "$b"); without its picture cache $cold ms (ratio $(ratio "$cold" "$b"))"
        if [ -n "${COMPARE_APP:-}" ]; then
            c=$(median < "$work/fp_cmp_$mode")
            line="$line; compared app $c ms (ratio $(ratio "$c" "$b"))"
        fi
        if [ "$mode" = full ]; then
            for o in $others; do
                t=$(median < "$work/fp_${o}_$mode")
                line="$line; $(label_of "$o") $t ms (app/it $(ratio "$a" "$t"))"
            done
        fi
        echo "$line (medians of $runs)"
    done
}

# Starts the app (or the baseline) with $@, waits, measures memory and CPU over the idle time.
measure_idle() { # label command...; IDLE_FROM seconds after the start (default 2)
    label=$1
    shift
    if [ "$1" = run_other ]; then
        ("$@") 2> "$work/idle.err" > /dev/null &
    else
        env BRAM_FRAME_TIMING=1 "$@" 2> "$work/idle.err" > /dev/null &
    fi
    app_pid=$!
    sleep "${idle_from:-2}"
    rss=$(rss_mib "$app_pid")
    n=$(threads "$app_pid")
    gl=$(gl_loaded "$app_pid")
    c0=$(cpu_ticks "$app_pid")
    sleep "$idle_seconds"
    c1=$(cpu_ticks "$app_pid")
    stop "$app_pid"
    app_pid=""
    share=$(awk -v t="$((c1 - c0))" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
    frames=$(grep -c '^frame_timing frame=' "$work/idle.err" || true)
    echo "$label: ${share} % of a core over ${idle_seconds} s from ${idle_from:-2} s after the start, ${rss} MiB resident, $n threads, OpenGL loaded: $gl, frames presented: $frames"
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
    echo "tracing English_1 at $size, frame cost $(cost_split "$work/trace_costs"); whole run ${share} % of a core"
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
    while read -r strokes at; do
        frame_costs "$work/strokes.err" "$at" "$((at + 62))" > "$work/probe_costs"
        echo "board, a frame while drawing a 60-point stroke after $strokes strokes: $(cost_split "$work/probe_costs")"
    done < "$work/probes.txt"
    # One stroke of ten minutes: 36,000 points.
    awk 'BEGIN { print "frames 3"; print "down -4 -4";
        for (i = 0; i < 36000; i++) printf "move %.3f %.3f\n", 4 * sin(i * 0.007), 3.8 * cos(i * 0.0053);
        print "up"; print "frames 3" }' > "$work/long.txt"
    BRAM_FRAME_TIMING=1 BRAM_NO_PACING=1 "$app" --ads off --prefs "$prefs" --screen BlackBoard --script "$work/long.txt" \
        2> "$work/long.err" > /dev/null
    frame_costs "$work/long.err" 10 1010 > "$work/long_first"
    frame_costs "$work/long.err" 35000 36000 > "$work/long_last"
    echo "board, one ten-minute stroke, its first 1000 points: $(cost_split "$work/long_first")"
    echo "board, one ten-minute stroke, its last 1000 points: $(cost_split "$work/long_last")"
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

commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
dirty=$(git -C "$here" status --porcelain --untracked-files=no 2>/dev/null | head -n 1)
echo "app: $app (source at commit $commit${dirty:+, with changes})"
echo "machine: $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "runs: $runs a first-paint figure, interleaved; idle shares over $idle_seconds s"

display=:$(( 90 + $$ % 100 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
echo "== Xvfb $display 1920x1080, no window manager; comparing with:${others:- nothing else installed}"

# A first run finds out what OpenGL there is; later runs remember it.
printf 'frames 30\n' > "$work/warm.txt"
BRAM_FRAME_TIMING=1 "$app" --ads off --prefs "$prefs" --log --script "$work/warm.txt" 2> "$work/warm.err" > /dev/null
sleep 2
BRAM_FRAME_TIMING=1 "$app" --ads off --prefs "$prefs" --log --script "$work/warm.txt" 2> "$work/warm.err" > /dev/null
echo "renderer: $(sed -n 's/.*desktop: window on .*drawing with \(.*\)$/\1/p' "$work/warm.err" | head -n 1)"

if wants first_paint; then measure_first_paint; fi
if wants memory; then
    idle_seconds_was=$idle_seconds
    idle_seconds=1
    measure_idle "memory: main menu, full screen" "$app" --ads off --prefs "$prefs"
    measure_idle "memory: glyph screen English_1, full screen" "$app" --ads off --prefs "$prefs" --screen English_1
    measure_idle "memory: baseline, full screen" "$baseline"
    for o in $others; do measure_idle "memory: $(label_of "$o"), full screen" run_other "$o"; done
    idle_seconds=$idle_seconds_was
fi
if wants idle; then
    measure_idle "main menu left untouched, full screen" "$app" --ads off --prefs "$prefs"
    measure_idle "tracing screen English_1 left untouched, full screen" "$app" --ads off --prefs "$prefs" --screen English_1
    # Once its pulse has come to rest (20 s awake and 4 s slowing after the demonstration).
    idle_from=32
    measure_idle "tracing screen English_1 at rest, full screen" "$app" --ads off --prefs "$prefs" --screen English_1
    idle_from=2
fi
if wants tracing; then measure_tracing; fi
if wants board; then measure_board; fi
if wants walk; then measure_every_screen; fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
