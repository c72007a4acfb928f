#!/usr/bin/env bash
# Measures the browser bundle in headless Chromium and Firefox ESR: start-up,
# transfer size, frame times while tracing, memory (see docs/performance.md).
# Builds first.
#   BRAM_WEB_BENCH_RUNS   fresh loads for the start-up time (default 5)
#   BRAM_WEB_BROWSERS     the engines to measure (default "chromium firefox")
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BRAM_WEB_BUILD:-$root/build-web}"
BRAM_WEB_TEST_ONLY_SETUP=1 "$root/scripts/web/test.sh"
cache="${BRAM_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/brambleton-web}"
modules="$cache/node-$(cat "$root/web/tests/package.json" "$root/web/tests/package-lock.json" | sha256sum | cut -c1-16)"
for engine in ${BRAM_WEB_BROWSERS:-chromium firefox}; do
  echo "== $engine"
  BRAM_BROWSER="$engine" BRAM_WEB_SITE="$build/site" BRAM_WEB_NODE_MODULES="$modules/node_modules" \
    node "$root/web/tests/bench.mjs"
done
