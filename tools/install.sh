#!/usr/bin/env bash
# Puts the game under the user's XDG folders, or takes away exactly what it put there.
#   tools/install.sh install PROGRAM_FOLDER DATA_FOLDER
#   tools/install.sh uninstall
# PROGRAM_FOLDER holds the built program (greenvale, crashreport, the music and codec
# libraries, config/); DATA_FOLDER is the game's made data folder (data/ of the source tree).
#
# Where things go (XDG_DATA_HOME is ~/.local/share when unset):
#   $XDG_DATA_HOME/greenvale/            the program, its libraries and config/, data/
#   ~/.local/bin/greenvale               a starter that runs the program on that data
#   $XDG_DATA_HOME/applications/greenvale.desktop
#   $XDG_DATA_HOME/icons/hicolor/<N>x<N>/apps/greenvale.png   (N = 48, 128, 256)
# Every file and every folder made is listed, in the order made, in
# $XDG_DATA_HOME/greenvale/installed-files; uninstall removes the files of that list and then
# its folders where they are empty, so files the game or the user added there stay.
set -euo pipefail

[ -n "${HOME:-}" ] || { echo "install: HOME is not set" >&2; exit 1; }
data_home=${XDG_DATA_HOME:-}
# The XDG rule: a relative path in the variable is not to be used.
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
bin_home="$HOME/.local/bin"
app="$data_home/greenvale"
list="$app/installed-files"
launcher="$bin_home/greenvale"
desktop="$data_home/applications/greenvale.desktop"
icon_sizes=(48 128 256)

icon_path() { echo "$data_home/icons/hicolor/$1x$1/apps/greenvale.png"; }

# A line of the list is "d <path>" for a folder made, "f <path>" for a file written.
record() { printf '%s %s\n' "$1" "$2" >>"$list"; }

make_folder() {
  local folder=$1 parent
  [ -d "$folder" ] && return 0
  parent=${folder%/*}
  make_folder "$parent"
  mkdir "$folder"
  record d "$folder"
}

put_file() {  # put_file SOURCE TARGET MODE
  make_folder "$(dirname "$2")"
  install -m "$3" "$1" "$2"
  record f "$2"
}

# Only files below the two folders install writes to, without a ".." step, are ever removed;
# a folder is only removed when empty, so any absolute folder made may be listed.
ours() {  # ours KIND PATH
  case "$2" in
    */../* | */.. | */./* | */.) return 1 ;;
  esac
  case "$1:$2" in
    d:/*) return 0 ;;
    f:"$data_home"/* | f:"$bin_home"/*) return 0 ;;
    *) return 1 ;;
  esac
}

uninstall() {
  [ -f "$list" ] || { echo "uninstall: nothing installed (no $list)"; return 0; }
  local kind path folders=()
  while IFS= read -r line; do
    kind=${line%% *}
    path=${line#* }
    ours "$kind" "$path" || { echo "uninstall: skipping $path (outside the install folders)" >&2; continue; }
    case "$kind" in
      f) if [ -f "$path" ] || [ -L "$path" ]; then rm -f -- "$path"; fi ;;
      d) folders+=("$path") ;;
    esac
  done <"$list"
  rm -f -- "$list"
  # Deepest first: the folders were listed parents before children.
  local i
  for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
    rmdir -- "${folders[$i]}" 2>/dev/null || true
  done
  echo "Green Vale removed from $data_home and $bin_home"
}

install_game() {
  local program=$1 data=$2
  [ -x "$program/greenvale" ] || { echo "install: no program in $program" >&2; exit 1; }
  [ -f "$data/xml/resource.xml" ] || { echo "install: $data is not the game's data folder" >&2; exit 1; }
  local size
  for size in "${icon_sizes[@]}"; do
    [ -f "$data/icons/greenvale_$size.png" ] || { echo "install: the icon greenvale_$size.png is not made" >&2; exit 1; }
  done
  # Installing again replaces the earlier install as a whole.
  [ -f "$list" ] && uninstall >/dev/null

  # The plan: every file to put, as "source|target|mode". The starter and the desktop file are
  # written from temporary files.
  local plan=() file size
  temp=$(mktemp -d)
  trap 'rm -rf -- "${temp:-}"' EXIT
  for file in greenvale crashreport; do
    [ -f "$program/$file" ] && plan+=("$program/$file|$app/$file|755")
  done
  for file in "$program"/*.so; do
    [ -f "$file" ] && plan+=("$file|$app/$(basename "$file")|644")
  done
  # The configuration beside the program and the data are copied as whole folders.
  local folders=()
  [ -d "$program/config" ] && folders+=("$program/config|$app/config")
  folders+=("$data|$app/data")
  printf '#!/bin/sh\nexec "%s/greenvale" -changedir="%s/data" "$@"\n' "$app" "$app" >"$temp/starter"
  plan+=("$temp/starter|$launcher|755")
  {
    echo "[Desktop Entry]"
    echo "Type=Application"
    echo "Name=Green Vale"
    echo "GenericName=Farming game"
    echo "Comment=Grow flowers and vegetables, keep the pests away and bring the villages back to life"
    echo "Exec=\"$launcher\""
    echo "Icon=greenvale"
    echo "Terminal=false"
    echo "Categories=Game;Simulation;"
  } >"$temp/desktop"
  plan+=("$temp/desktop|$desktop|644")
  for size in "${icon_sizes[@]}"; do
    plan+=("$data/icons/greenvale_$size.png|$(icon_path "$size")|644")
  done

  # Never write over what another program, the game or the user put there: check every
  # target before anything is written.
  local entry target
  for entry in "${plan[@]}" "|$list|" "${folders[@]/%/|}"; do
    target=${entry#*|}
    target=${target%|*}
    if [ -e "$target" ] || [ -L "$target" ]; then
      echo "install: $target already exists and was not put there by this installer; nothing installed" >&2
      exit 1
    fi
  done

  # The folders made on the way to the program's folder are listed too, parents first.
  local made=() folder=$app
  while [ ! -d "$folder" ]; do
    made=("$folder" "${made[@]}")
    folder=$(dirname "$folder")
  done
  mkdir -p "$app"
  : >"$list"
  for folder in "${made[@]}"; do record d "$folder"; done
  record f "$list"
  local source mode
  for entry in "${plan[@]}"; do
    IFS='|' read -r source target mode <<<"$entry"
    put_file "$source" "$target" "$mode"
  done
  # A copied folder is listed from the copy, each folder before what it holds; the data
  # pipeline's own record of what it made is not part of the game.
  for entry in "${folders[@]}"; do
    IFS='|' read -r source target <<<"$entry"
    cp -R -- "$source" "$target"
    rm -f -- "$target"/.datagen.json*
    find "$target" -type d -printf 'd %p\n' -o -type f -printf 'f %p\n' >>"$list"
  done
  echo "Green Vale installed: run $launcher, or find it in the desktop's menu"
}

case "${1:-}" in
  install) install_game "${2:?program folder}" "${3:?data folder}" ;;
  uninstall) uninstall ;;
  *) echo "usage: tools/install.sh install PROGRAM_FOLDER DATA_FOLDER | uninstall" >&2; exit 2 ;;
esac
