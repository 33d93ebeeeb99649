#!/bin/bash
# Renders the window icon data/data/icon.png from data-src/icon/icon.svg (rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p data/data
rsvg-convert -w 64 -h 64 data-src/icon/icon.svg -o data/data/icon.png
