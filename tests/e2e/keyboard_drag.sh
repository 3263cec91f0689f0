#!/usr/bin/env bash
# Drag blocks and a sentence worked with keys alone, headless: the ring picks a block up,
# carries it to a hole and lays it down (a wrong one flies home), until the page is solved;
# then the tiles of a sentence are swapped by keys until it reads right and turns into text.
# The blocks and tiles are shuffled, so the keys try what the pointer script tries: every
# block on the first open hole, every order of the three tiles by swapping neighbours.
# Usage: keyboard_drag.sh PROGRAM_DIR TESTS_SOURCE_DIR (KEEP_TMP=1 keeps the shots)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

python3 - "$prog/hkiv" <<'PY'
import os, sys, zlib
pages = {
    "blocks": ('<title>blocks</title><define $here="blocks"><font size=4>'
               '<A DRAG>der</A> Hund und <A DRAG>die</A> Katze</font>'
               '<KLOTZ FALSCH="das" LEFT=100 RIGHT=580 NR=4 Y=120>'),
    "sentence": ('<title>sentence</title><define $here="sentence"><font size=4>'
                 '<SATZ TEILE="Ich/bin/hier" COORDS=100,220,300,30></font>'),
}
for name, text in pages.items():
    with open(os.path.join(sys.argv[1], name + ".htx"), "wb") as f:
        f.write(zlib.compress(text.encode("cp1252")))
PY

{
  echo "command intl=english.txt,startup"
  echo "show blocks.htx"
  echo "wait 50"
  echo "shot $tmp/01_blocks.png"
  echo "key Tab"
  echo "shot $tmp/02_ring.png"
  echo "key Return"
  echo "shot $tmp/03_lifted.png"
  echo "key Right"
  echo "shot $tmp/04_over_hole.png"
  echo "key Escape"
  echo "shot $tmp/05_put_back.png"
  # Each try lays the block with the ring on the first open hole; Tab goes on to the next.
  for i in 1 2 3 4 5 6; do
    echo "key Return"
    echo "key Right"
    echo "key Return"
    echo "wait 20"
    echo "key Tab"
  done
  echo "wait 3000"
  echo "shot $tmp/06_blocks_done.png"
  echo "show sentence.htx"
  echo "wait 50"
  echo "shot $tmp/07_sentence.png"
  # Swapping the first two and the last two tiles in turn passes through every order.
  echo "key Tab"
  for round in 1 2 3; do
    for swap in 1 2; do
      echo "key Space"
      echo "key Right"
      echo "key Return"
      echo "wait 20"
    done
    echo "key Tab"
  done
  echo "shot $tmp/08_sentence_done.png"
  echo "print here"
} > "$tmp/keys.txt"

KIV626_SCREEN=800x600x24 timeout 120 "$prog/kiv626" --headless --script "$tmp/keys.txt" >"$tmp/keys.out" 2>"$tmp/keys.err"
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$tmp/keys.err")"
[ "$(cat "$tmp/keys.out")" = "sentence" ] || fail "the sentence page at the end: '$(cat "$tmp/keys.out")'"

checks=$(python3 - "$tmp" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import os, sys
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[2])
from png_rows import read_png

def count(img, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(img[y][x]))

ring = lambda p: p == (0, 90, 200)
lifted = lambda p: p == (240, 120, 0)
dark = lambda p: sum(p) < 300 and not ring(p)
silver = lambda p: p == (192, 192, 192)
tmp = sys.argv[1]
shot = lambda name: read_png(os.path.join(tmp, name + ".png"))
say = lambda ok, what: print(("ok " if ok else "FAIL ") + what)

text_band = (0, 0, 800, 60)      # the line with the holes
holes = [(8, 16, 128, 38), (217, 16, 337, 38)]
grid = (90, 110, 470, 150)       # the block grid (LEFT=100, Y=120, three blocks)
row = (95, 215, 420, 255)        # the sentence row
start, ringed, up, over, back = (shot(n) for n in ("01_blocks", "02_ring", "03_lifted", "04_over_hole", "05_put_back"))
say(all(count(start, h, silver) > 1000 and count(start, h, dark) == 0 for h in holes), "the holes start empty")
say(count(start, grid, dark) > 30, "the blocks wait in the grid")
say(count(ringed, grid, ring) > 100, "Tab puts the ring on a block")
say(count(up, grid, lifted) > 100 and count(up, grid, ring) == 0, "Return lifts the block: the ring turns orange")
say(count(over, text_band, lifted) > 100 and count(over, grid, lifted) == 0, "Right carries it to the first hole")
say(count(back, grid, ring) > 100 and count(back, text_band, lifted) == 0, "Escape puts it back under the ring")
say(count(back, grid, dark) == count(start, grid, dark), "the grid is as before")
done = shot("06_blocks_done")
say(all(count(done, h, dark) > 10 for h in holes), "both holes hold their words")
say(count(done, grid, dark) == 0, "the wrong block vanished")
sentence, solved = shot("07_sentence"), shot("08_sentence_done")
say(count(sentence, row, silver) > 500, "the sentence starts as tiles")
say(count(solved, row, silver) == 0 and count(solved, row, dark) > 30, "the sentence stands as text")
PY
)
count_check_failures "$checks"
[ -n "${KEEP_TMP:-}" ] && echo "shots in $tmp"

if [ $failures -ne 0 ]; then
  cat "$tmp/keys.err"
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e keyboard_drag: all checks passed"
