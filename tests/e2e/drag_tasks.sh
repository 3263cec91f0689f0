#!/usr/bin/env bash
# Solves a page of drag blocks, a sentence, a check box and a choice question headless
# through the pointer and the keys, and keeps shots of the way (KEEP_TMP=1 keeps them).
# The block grid is shuffled: every block place is tried on every hole, so wrong holes are
# hit on the way whatever the order, and the sentence's tiles are swapped until it stands.
# Usage: drag_tasks.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
program_dir=$1
tests_dir=$2
exe="$program_dir/kiv626"
fixtures="$tests_dir/data/app"
[ -x "$exe" ] || { echo "drag_tasks: no program at $exe"; exit 77; }

tmp=$(mktemp -d)
[ -n "${KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
prog="$tmp/prog"
mkdir -p "$prog/hkiv" "$prog/interface" "$prog/obj/Spanish/voc"
cp "$exe" "$prog/kiv626"
cp "$fixtures"/interface/*.txt "$prog/interface/"
printf 'cat=gato\r\n' > "$prog/obj/Spanish.txt"
python3 - "$fixtures/hkiv" "$tests_dir/data/tasks" "$prog" <<'PY'
import os, sys, zlib
prog = sys.argv[3]
for src in sys.argv[1:3]:
    for name in os.listdir(src):
        if name.endswith(".txt"):
            with open(os.path.join(src, name), "rb") as f:
                data = f.read()
            with open(os.path.join(prog, "hkiv", name[:-4] + ".htx"), "wb") as f:
                f.write(zlib.compress(data))
with open(os.path.join(prog, "kiv.626"), "wb") as f:
    f.write(zlib.compress(b"ID=cat\0IM=cat.jpg\0"))
PY

export KIV626_SETTINGS="$tmp/settings.ini"
export XDG_DATA_HOME="$tmp/data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# Client places of the fixture page: the block grid (LEFT=100 RIGHT=580 NR=4 Y=120), the
# holes of the second line, the sentence row and the choice cells.
blocks="110,125 230,125 350,125"
holes="20,40 210,40"
{
  echo "command intl=english.txt,startup"
  echo "show aufgaben.htx"
  echo "wait 50"
  echo "shot $tmp/1_start.png"
  first=1
  for b in $blocks; do
    for h in $holes; do
      echo "drag ${b%,*} ${b#*,} ${h%,*} ${h#*,}"
      echo "wait 20"
      [ $first -eq 1 ] && echo "shot $tmp/2_first_drag.png" && first=0
    done
  done
  echo "shot $tmp/3_blocks_done.png"
  # Two swaps: one of them puts the two tiles in order, whichever order they came in.
  echo "drag 105 225 140 225"
  echo "wait 20"
  echo "drag 105 225 140 225"
  echo "wait 20"
  echo "click 12 22"
  echo "wait 20"
  echo "shot $tmp/4_sentence_box.png"
  echo "click 160 310"
  echo "wait 50"
  echo "shot $tmp/5_choice_click.png"
  echo "show aufgaben.htx"
  echo "wait 50"
  echo "key 2"
  echo "wait 50"
  echo "shot $tmp/6_choice_key.png"
} > "$tmp/tasks.txt"

out=$(timeout 120 "$prog/kiv626" --headless --script "$tmp/tasks.txt" 2>"$tmp/tasks.err")
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$tmp/tasks.err")"
for shot in 1_start 2_first_drag 3_blocks_done 4_sentence_box 5_choice_click 6_choice_key; do
  [ -s "$tmp/$shot.png" ] || fail "no shot $shot"
done
# The drags changed the page: the shot after them differs from the first.
cmp -s "$tmp/1_start.png" "$tmp/3_blocks_done.png" && fail "the blocks did not move"
cmp -s "$tmp/3_blocks_done.png" "$tmp/4_sentence_box.png" && fail "sentence and box left the page alone"
[ -n "${KEEP_TMP:-}" ] && echo "shots in $tmp"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e drag_tasks: all checks passed"
