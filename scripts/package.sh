#!/bin/sh
# Builds the Debian package in build-pkg/ (the preset "package": Release, no
# tests) and checks it:
# desktop-file-validate on the menu entry, appstreamcli validate on the
# metainfo, lintian on the whole package. Prints the package's path last.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh" --package
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
BUILD="$ROOT/build-pkg"
cd "$ROOT"
cmake --preset package $LAUNCHER
cmake --build --preset package
DEB="$(ls -t "$BUILD"/tarvo_*.deb | head -n 1)"
"$ROOT/scripts/check-package.sh" "$DEB"
echo "$DEB"
