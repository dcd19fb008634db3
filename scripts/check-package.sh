#!/bin/sh
# Checks a built package: its menu entry (desktop-file-validate), its
# AppStream metainfo (appstreamcli validate) and the whole package (lintian,
# no errors allowed; warnings are shown). Exits non-zero on the first
# failure.
set -eu
DEB="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
dpkg-deb -x "$DEB" "$TMP"
for entry in "$TMP"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry"
    echo "desktop-file-validate: $(basename "$entry") в порядке"
done
for info in "$TMP"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$info"
done
# lintian exits non-zero on errors; as root it needs to be told it may run.
lintian --allow-root --fail-on error --display-info "$DEB"
echo "lintian: ошибок нет"
