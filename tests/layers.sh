#!/usr/bin/env bash
# Fails when an include of src/ points up or across the layers:
#   platform <- (page, sound, learn) <- view <- tasks <- (games, lab) <- app
# and when a file above platform/ includes a header of SDL, FreeType, fontconfig, zlib,
# libjpeg, libpng or POSIX, or a file outside learn/ includes SQLite's. Usage: layers.sh SRC_FOLDER
set -u
src=${1:?usage: layers.sh SRC_FOLDER}

# What each folder may include besides itself.
declare -A allowed=(
  [platform]=""
  [page]="platform"
  [sound]="platform"
  [learn]="platform"
  [view]="page sound learn platform"
  [tasks]="view page sound learn platform"
  [games]="tasks view page sound learn platform"
  [lab]="tasks view page sound learn platform"
  [app]="games lab tasks view page sound learn platform"
)

faults=0
for from in "${!allowed[@]}"; do
  [ -d "$src/$from" ] || continue
  while IFS=: read -r file line text; do
    to=$(sed -E 's|.*#include "([a-z_]+)/.*|\1|' <<<"$text")
    [ "$to" = "$from" ] && continue
    case " ${allowed[$from]} " in *" $to "*) continue ;; esac
    echo "$from -> $to: ${file#"$src"/}:$line: $text"
    faults=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include "[a-z_]+/' "$src/$from")
  if [ "$from" != platform ]; then
    while IFS= read -r hit; do
      echo "library header above platform: ${hit#"$src"/}"
      faults=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include [<"](SDL|ft2build|freetype|fontconfig|zlib|jpeglib|png|unistd|fcntl|dirent|pthread|signal\.h|sys/)' "$src/$from")
  fi
  if [ "$from" != learn ]; then
    while IFS= read -r hit; do
      echo "SQLite outside learn: ${hit#"$src"/}"
      faults=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include [<"]sqlite3' "$src/$from")
  fi
done
exit $faults
