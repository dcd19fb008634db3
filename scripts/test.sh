#!/bin/sh
# Installs what is missing, builds everything with warnings as errors under
# AddressSanitizer and UndefinedBehaviorSanitizer (the preset "asan" of
# CMakePresets.json, in build-asan/) and runs every test with LeakSanitizer on.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh" --tests
cd "$ROOT"
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cmake --preset asan $LAUNCHER
cmake --build --preset asan
# The test preset sets the sanitizers' options; scripts/lsan.supp lists the
# only leaks let pass, all inside Qt or system libraries, each with its reason.
ctest --preset asan
