#!/bin/sh
# Renders the icon's PNG sizes from tarvo.svg into hicolor/SIZExSIZE/apps/
# (needs rsvg-convert, Debian's librsvg2-bin). The PNGs are kept in the
# repository, so building the package needs no renderer; run this after
# changing the drawing.
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" tarvo.svg -o "hicolor/${size}x${size}/apps/tarvo.png"
done
