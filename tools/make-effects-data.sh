#!/bin/bash
# Makes the effects' data in data/ from data-src/: the developer logo (rsvg-convert), the
# particle images and the particle settings files (particlewrite), and the painted
# positions path (pathwrite paints data-src/paths/drop_path.png from its point list, then
# reads it back into the path stream).
#   tools/make-effects-data.sh BUILD_TOOLS_FOLDER   (the folder holding particlewrite and pathwrite)
set -euo pipefail
cd "$(dirname "$0")/.."
tools_dir=${1:?usage: tools/make-effects-data.sh BUILD_TOOLS_FOLDER}
export ASAN_OPTIONS=detect_leaks=0
mkdir -p data/logo data/particles data/paths

rsvg-convert data-src/logo/developer.svg -o data/logo/developer.png
for image in sparkle petal; do
  rsvg-convert data-src/effects/$image.svg -o data/particles/$image.png
done
for effect in sparkles petals level_available level_available_quests money_changes water_changes products_changes \
    flight_product flight_water flight_prize; do
  "$tools_dir/particlewrite" data-src/effects/$effect.txt data/particles/$effect.psi
done

read -r _ width height < <(grep '^size' data-src/paths/drop_path.txt)
read -r _ points < <(grep '^points' data-src/paths/drop_path.txt)
# shellcheck disable=SC2086  # one argument per point
"$tools_dir/pathwrite" paint data-src/paths/drop_path.png "$width" "$height" $points
"$tools_dir/pathwrite" data-src/paths/drop_path.png data/paths/drop_path.path
