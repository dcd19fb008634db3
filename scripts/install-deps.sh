#!/bin/sh
# Installs the Debian packages that building and running the program need;
# with --tests also those its tests and look-over tools use (the spreadsheet
# program of the workbook's cross-check among them; the PostgreSQL server and
# Qt's driver for it, for the tests of the store on a server), with --package those
# that build and check the Debian package, with --fuzz clang and its
# libFuzzer runtime for the fuzz harnesses (the preset "fuzz"). Does nothing
# when every package is already there.
set -eu
TESTS=no
# libxcursor1: the cursor library Qt's X11 plugin loads while it runs (it
# would do without, with plainer cursors); no library links it.
PKGS="qt6-base-dev libqt6sql6-sqlite libxcursor1 libsqlite3-dev qt6-translations-l10n fonts-liberation2 fontconfig cmake g++ ninja-build mold libxlsxwriter-dev libminizip-dev zlib1g-dev pkg-config"
for set in "$@"; do
    case "$set" in
        --tests) TESTS=yes; PKGS="$PKGS sqlite3 xvfb xauth xdotool imagemagick poppler-utils locales unzip libreoffice-calc-nogui postgresql-15 libqt6sql6-psql" ;;
        --package) PKGS="$PKGS dpkg-dev file desktop-file-utils appstream lintian" ;;
        --fuzz) PKGS="$PKGS clang-14 libclang-rt-14-dev" ;;
        *) echo "install-deps.sh: неизвестный набор «$set» (--tests, --package, --fuzz)" >&2; exit 2 ;;
    esac
done
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
# The Russian locale, in which the tests write and show the workbook.
if [ "$TESTS" = yes ] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
