#!/bin/sh
# Installs the Debian packages the program, its tests and its look-over tools need.
# Does nothing when every package is already there.
set -eu
PKGS="qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libsqlite3-dev sqlite3 fonts-liberation2 fontconfig xvfb xauth xdotool imagemagick poppler-utils cmake g++ ninja-build libxlsxwriter-dev libminizip-dev zlib1g-dev locales unzip pkg-config"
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
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
