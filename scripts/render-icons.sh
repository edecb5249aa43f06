#!/usr/bin/env bash
# Draws the PNG sizes of the program's icon from its SVG (run after changing
# the SVG; the PNGs are kept in the repository so that a build needs no
# SVG renderer). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" example.quillo.sync.svg -o "example.quillo.sync-$size.png"
done
