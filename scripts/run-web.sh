#!/usr/bin/env bash
# Sets up, builds the browser bundle and serves it on 127.0.0.1, printing the
# address. PORT (default 8080; 0 for any free one) is the only argument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/web/build.sh"
exec node "$root/web/serve.mjs" "${BRAM_WEB_BUILD:-$root/build-web}/site" "${1:-8080}"
