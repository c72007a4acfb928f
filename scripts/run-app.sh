#!/usr/bin/env bash
# Sets up, builds and starts the app. Arguments go to the app (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" --target brambleton -j"$(nproc)"
exec "$root/build/app/brambleton" "$@"
