#!/bin/bash
# Makes the menu's data in the game's data folder from data-src/menu/ (paths below are relative
# to data/, the folder the game and the demos run in): button and check box looks with the
# button's hit mask, the bee sprite sheet and the backdrop (rsvg-convert), the label font
# (fontgen, from DejaVu), the four button sounds (sox, oggenc), two music tracks (modwrite and
# sox) with their play lists, and the resource manifest of the group "Menu".
#   tools/make-menu-data.sh BUILD_TOOLS_FOLDER   (the folder holding fontgen and modwrite)
set -euo pipefail
cd "$(dirname "$0")/.."
tools_dir=$(realpath "${1:?usage: tools/make-menu-data.sh BUILD_TOOLS_FOLDER}")
src=$PWD/data-src/menu
cd data
out=data/menu
mkdir -p "$out/fonts" data/sounds/buttons data/music
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() {  # template output [KEY=value ...]
  local template=$1 output=$2
  shift 2
  local text
  text=$(cat "$template")
  for pair in "$@"; do text=${text//@${pair%%=*}@/${pair#*=}}; done
  printf '%s\n' "$text" > "$tmp/x.svg"
  rsvg-convert "$tmp/x.svg" -o "$output"
}

# Light wood and leaf green, lit from the top left; disabled is grey and flat.
render $src/button.svg.in $out/button_normal.png TOP='#8fd16a' BOTTOM='#4e9a3a' RIM='#2f5e22' LEAF='#2f7a2a'
render $src/button.svg.in $out/button_active.png TOP='#e4f7a0' BOTTOM='#8fcf4a' RIM='#c9a23a' LEAF='#4f9a34'
render $src/button.svg.in $out/button_selected.png TOP='#3a7a2c' BOTTOM='#5fa545' RIM='#1c3a15' LEAF='#24561f'
render $src/button.svg.in $out/button_disabled.png TOP='#d5d5cf' BOTTOM='#aeb0a8' RIM='#7a7a74' LEAF='#9a9c94'
rsvg-convert $src/button_mask.svg -o $out/button_mask.png
for checked in 0 1; do
  prefix=""
  [ $checked = 1 ] && prefix="checked-"
  render $src/check.svg.in "$out/check_${prefix}normal.png" BOX='#f3e5bf' EDGE='#7a5230' TICK='#3d8f33' TICKOPACITY=$checked
  render $src/check.svg.in "$out/check_${prefix}active.png" BOX='#fff2c9' EDGE='#3d8f33' TICK='#3d8f33' TICKOPACITY=$checked
  render $src/check.svg.in "$out/check_${prefix}selected.png" BOX='#e2cf9c' EDGE='#2a6a25' TICK='#2a6a25' TICKOPACITY=$checked
  render $src/check.svg.in "$out/check_${prefix}disabled.png" BOX='#d8d8d2' EDGE='#9a9c94' TICK='#9a9c94' TICKOPACITY=$checked
done
rsvg-convert $src/bee_sheet.svg -o $out/bee_sheet.png
rsvg-convert $src/background.svg -o $out/background.png

"$tools_dir/fontgen" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 18 $out/fonts label
"$tools_dir/fontgen" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 16 $out/fonts text

# The button sounds, 22 050 Hz mono; "deactivated" is silence.
sound() {  # name sox-synth-arguments...
  local name=$1
  shift
  sox -q -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" "$@"
  oggenc -Q --serial 1 -o "data/sounds/buttons/$name.ogg" "$tmp/$name.wav"
}
sound simple_button_activated synth 0.05 sine 1200 fade 0 0.05 0.04 vol 0.5
sound simple_button_deactivated trim 0 0.02
sound simple_button_selected synth 0.06 sine 800 fade 0 0.06 0.05 vol 0.8
sound simple_button_deselected synth 0.06 sine 600 fade 0 0.06 0.05 vol 0.6

# Music: the module tune, and a short waltz phrase in G as a stream.
"$tools_dir/modwrite" data/music/greenvale_theme.mod
notes=(G4 B4 D5 B4 A4 C5 E5 C5 G4 B4 D5 G5)
parts=()
for n in "${notes[@]}"; do
  sox -q -n -r 22050 -c 1 -b 16 "$tmp/note${#parts[@]}.wav" synth 0.35 pluck "$n" fade 0 0.35 0.3 vol 0.5
  parts+=("$tmp/note${#parts[@]}.wav")
done
sox -q "${parts[@]}" "$tmp/meadow.wav" gain -n -6
oggenc -Q --serial 1 -o data/music/morning_meadow.ogg "$tmp/meadow.wav"
printf 'data/music/greenvale_theme.mod\ndata/music/morning_meadow.ogg\n' > data/music/menu_list.txt
printf 'data/music/morning_meadow.ogg\ndata/music/greenvale_theme.mod\n' > data/music/game_list.txt

# The resource manifest: every look by the control's path and state.
{
  echo '<ResourceManifest>'
  echo '  <Resources id="Menu">'
  for b in play options quit; do
    for s in normal active selected disabled; do
      echo "    <Image id=\"root/menu/$b/$s\" path=\"data/menu/button_$s\" />"
    done
    echo "    <Image id=\"root/menu/$b/input_mask\" path=\"data/menu/button_mask\" />"
  done
  for s in normal active selected disabled checked-normal checked-active checked-selected checked-disabled; do
    echo "    <Image id=\"root/menu/music_check/$s\" path=\"data/menu/check_$s\" />"
  done
  echo '    <Image id="root/menu/bee" path="data/menu/bee_sheet" cols="4" rows="1" />'
  echo '    <Image id="root/menu/background" path="data/menu/background" />'
  echo '    <Font id="root/menu/font" path="data/menu/fonts/label.txt" />'
  echo '    <Font id="root/menu/text_font" path="data/menu/fonts/text.txt" />'
  echo '    <Font id="root/menu/credits/font" path="data/menu/fonts/label.txt" />'
  echo '  </Resources>'
  echo '</ResourceManifest>'
} > $out/resources.xml
echo "menu data written to data/data/"
