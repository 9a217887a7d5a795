#!/usr/bin/env bash
# Renders the PNG sizes of every icon from its drawing in scalable/ (needs
# rsvg-convert, Debian package librsvg2-bin). The PNGs are kept in the
# repository, so building and installing need no SVG renderer; run this
# after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
  mkdir -p "${size}x${size}"
  for svg in scalable/*.svg; do
    name="$(basename "$svg" .svg)"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/$name.png"
  done
done
