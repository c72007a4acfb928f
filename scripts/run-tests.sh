#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite twice: the normal build
# (warnings are errors) and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where long-running cases use smaller counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="$(nproc)"

echo "== normal build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAM_WERROR=ON > /dev/null
cmake --build "$root/build" -j"$jobs"
summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT
ctest --test-dir "$root/build" -j"$jobs" --output-on-failure | tee -a "$summary"

echo "== sanitizer build"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAM_SANITIZE=ON -DBRAM_WERROR=ON -DBRAM_BENCH=OFF > /dev/null
cmake --build "$root/build-asan" -j"$jobs"
BRAM_SANITIZED=1 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --test-dir "$root/build-asan" -j"$jobs" --output-on-failure | tee -a "$summary"

echo "== fuzzers (short run)"
bash "$root/scripts/run-fuzz.sh" "${BRAM_FUZZ_SECONDS:-15}"
if [ -n "$(ls -A "$root/build-fuzz/crashes" 2>/dev/null)" ]; then
  echo "fuzzing found a crash: see build-fuzz/crashes/" >&2
  exit 1
fi

echo "== browser build and tests"
if [ -n "${BRAM_SKIP_WEB:-}" ]; then
  echo "skipped (BRAM_SKIP_WEB is set)"
else
  bash "$root/scripts/web/test.sh" | tee -a "$summary"
fi

# One closing line for all suites: "N passed, N failed" (ctest's summaries and
# the browser tests' "pass N" and "fail N").
awk '/tests passed, .* tests failed out of/ { total += $NF; failed += $4 }
     /^ℹ pass [0-9]+$/ { total += $3 }
     /^ℹ fail [0-9]+$/ { total += $3; failed += $3 }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$summary"
