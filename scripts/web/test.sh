#!/usr/bin/env bash
# Builds the browser bundle and runs its tests (web/tests) in Debian's
# headless Chromium and then in Firefox ESR, setting up what is missing first.
# The test's node modules are installed from the committed lock into the
# cache folder, not the source tree.
#   BRAM_WEB_BROWSERS   the engines to run, in order (default "chromium firefox")
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BRAM_WEB_BUILD:-$root/build-web}"
cache="${BRAM_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/brambleton-web}"

"$root/scripts/web/build.sh"

lock="$root/web/tests/package-lock.json"
modules="$cache/node-$(cat "$root/web/tests/package.json" "$lock" | sha256sum | cut -c1-16)"
if [ ! -f "$modules/.complete" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$root/web/tests/package.json" "$lock" "$modules/"
  (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  touch "$modules/.complete"
fi

# Only the bundle and the modules (for the measurements).
[ -n "${BRAM_WEB_TEST_ONLY_SETUP:-}" ] && exit 0

# Every test file runs in every engine, also after one fails; the status says whether all passed.
status=0
for engine in ${BRAM_WEB_BROWSERS:-chromium firefox}; do
  echo "== browser tests in $engine"
  BRAM_BROWSER="$engine" BRAM_WEB_SITE="$build/site" BRAM_WEB_SHAPING="$build/font-shaping.json" BRAM_WEB_NODE_MODULES="$modules/node_modules" \
    node --test --test-reporter=spec "$root"/web/tests/*.test.mjs || status=1
done
exit $status
