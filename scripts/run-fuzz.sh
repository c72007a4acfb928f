#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20).
# An input that runs longer than 5 s counts as a hang, and one that takes more
# than 2048 MB as running out of memory; either fails the run too.
# New inputs go to build-fuzz/corpus/; a crash is written to build-fuzz/crashes/
# and fails the run: turn it into a file under tests/data/ with a test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DBRAM_FUZZ=ON -DBRAM_SDL=OFF -DBRAM_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
targets=(screen_loader geometry script prefs_open app_run prefs_sql screen_numbers)
cmake --build "$root/build-fuzz" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p "$root/build-fuzz/crashes"
for t in "${targets[@]}"; do
  corpus="$root/build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  cp -n "$root/tests/data/fuzz/$t/"* "$corpus/" 2>/dev/null || true
  # The screen loader starts from every screen the build made, too.
  if [ "$t" = screen_loader ]; then
    cp -n "$root/build-fuzz/content/screens/"*.json "$corpus/"
  fi
  echo "== fuzz_$t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" "$root/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$root/build-fuzz/crashes/$t-" -print_final_stats=1 "$corpus" 2>&1 | tail -n 4
done
