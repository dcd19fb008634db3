#!/bin/sh
# Installs what is missing, builds the program and its tools optimised, without
# the tests (the preset "release" of CMakePresets.json, in build-release/),
# creates a demo Tarvo.mdb in ./work when there is none and starts the
# program from that folder.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
cd "$ROOT"
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cmake --preset release $LAUNCHER
cmake --build --preset release
mkdir -p "$ROOT/work"
if [ ! -f "$ROOT/work/Tarvo.mdb" ]; then
    "$ROOT/build-release/bin/tarvo-store" demo "$ROOT/work/Tarvo.mdb"
fi
cd "$ROOT/work"
exec "$ROOT/build-release/bin/tarvo"
