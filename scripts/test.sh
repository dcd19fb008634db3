#!/bin/sh
# Installs what is missing, builds everything with warnings as errors under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh" --tests
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
cmake -S "$ROOT" -B "$ROOT/build-test" -G Ninja $LAUNCHER -DCMAKE_BUILD_TYPE=Debug \
      -DTARVO_SANITIZE=ON -DTARVO_WERROR=ON -DBUILD_TESTING=ON
cmake --build "$ROOT/build-test"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# LeakSanitizer is on; the file lists the only leaks let pass, all inside Qt
# or system libraries, each with its reason.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$ROOT/build-test"
ctest --output-on-failure --timeout 120 -j2
