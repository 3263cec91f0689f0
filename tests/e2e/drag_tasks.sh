#!/usr/bin/env bash
# Works a page of drag blocks, a sentence, a check box and a choice question headless
# through the pointer and the keys, reaches the feedback, and checks the shots of the way
# (KEEP_TMP=1 keeps them).
# The block grid is shuffled, so the blocks are tried hole by hole: every block place onto
# the first hole (the blocks of other words fly back), then every place onto the second.
# Usage: drag_tasks.sh PROGRAM_DIR TESTS_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

python3 - "$tests_dir/data/tasks" "$prog/hkiv" <<'PY'
import os, sys, zlib
src, dest = sys.argv[1], sys.argv[2]
for name in os.listdir(src):
    if name.endswith(".txt"):
        data = open(os.path.join(src, name), "rb").read()
        open(os.path.join(dest, name[:-4] + ".htx"), "wb").write(zlib.compress(data))
# A series of one task: the same question, chosen by its digit key.
open(os.path.join(dest, "quiz.kiv"), "wb").write(
    b'KIV!01<EX>Welches Tier?<MULTIPLE COORDS=100,300,150,40 DIM=2,2 TXT="Hund|Katze|Maus"></EX>')
PY

# Client places of the fixture page: the block grid (LEFT=100 RIGHT=580 NR=4 Y=120), the
# holes of the second line, the sentence row and the first choice cell.
places="110,125 230,125 350,125"
holes="20,40 210,40"
{
  echo "command intl=english.txt,startup"
  echo "show aufgaben.htx"
  echo "wait 50"
  echo "shot $tmp/01_start.png"
  # Two swaps: one of them puts the two tiles in order, whichever order they came in. A
  # finished sentence is no open task any more, so the blocks finish the page.
  echo "drag 105 225 140 225"
  echo "wait 20"
  echo "drag 105 225 140 225"
  echo "wait 20"
  echo "click 12 22"
  echo "wait 20"
  echo "shot $tmp/02_sentence_box.png"
  i=0
  for h in $holes; do
    for p in $places; do
      i=$((i + 1))
      echo "drag ${p%,*} ${p#*,} ${h%,*} ${h#*,}"
      echo "wait 20"
      echo "shot $tmp/03_drag_$i.png"
    done
  done
  # The last correct drop solved the page: its feedback runs now.
  echo "wait 200"
  echo "shot $tmp/04_feedback.png"
  echo "wait 2500"
  echo "shot $tmp/05_blocks_done.png"
  echo "click 160 310"
  echo "wait 300"
  echo "shot $tmp/06_choice_feedback.png"
  echo "wait 1800"
  echo "shot $tmp/07_choice_clicked.png"
  echo "show quiz.kiv"
  echo "wait 50"
  echo "shot $tmp/08_quiz.png"
  echo "key 2"
  echo "wait 300"
  echo "shot $tmp/09_key_feedback.png"
  echo "wait 1800"
  echo "shot $tmp/10_choice_key.png"
} > "$tmp/tasks.txt"

KIV626_SCREEN=800x600x24 timeout 120 "$prog/kiv626" --headless --script "$tmp/tasks.txt" >"$tmp/tasks.out" 2>"$tmp/tasks.err"
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$tmp/tasks.err")"

# What the shots show, read from their pixels.
checks=$(python3 - "$tmp" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import os, sys
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[2])
from png_rows import read_png

def count(img, box, test):
    # The page (800 x 600) stands in the middle of the window's surface.
    dx, dy = (len(img[0]) - 800) // 2, (len(img) - 600) // 2
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0 + dy, y1 + dy) for x in range(x0 + dx, x1 + dx) if test(img[y][x]))

dark = lambda p: sum(p) < 300
black = lambda p: p == (0, 0, 0)
magenta = lambda p: p == (255, 0, 255)
silver = lambda p: p == (192, 192, 192)
tmp = sys.argv[1]
shot = lambda name: read_png(os.path.join(tmp, name + ".png"))
say = lambda ok, what: print(("ok " if ok else "FAIL ") + what)

holes = [(8, 36, 128, 54), (200, 36, 320, 54)]
places = [(100, 120, 220, 138), (220, 120, 340, 138), (340, 120, 460, 138)]
start = shot("01_start")
box = shot("02_sentence_box")
say(count(box, (0, 0, 40, 40), black) > count(start, (0, 0, 40, 40), black) + 50, "the check box is ticked")
say(count(start, (100, 220, 400, 250), silver) > 500, "the sentence starts as tiles")
say(count(box, (100, 220, 400, 250), silver) == 0 and count(box, (100, 220, 400, 250), dark) > 10,
    "the sentence stands as text")
say(all(count(start, h, dark) == 0 and count(start, h, silver) > 500 for h in holes), "the holes start empty")
say(all(count(start, p, dark) > 10 for p in places), "three blocks wait in the grid")
# The first three drags aim at the first hole: the block of its word fills it, the two
# others (the second hole's word and the wrong block) fly back home.
filled_at, flew_back = None, 0
for i in (1, 2, 3):
    img = shot("03_drag_%d" % i)
    if filled_at is None and count(img, holes[0], dark) > 10:
        filled_at = i
        say(count(img, places[i - 1], dark) == 0, "the right block left its place for the hole")
    elif count(img, places[i - 1], dark) > 10:
        flew_back += 1
say(filled_at is not None, "a block went into the first hole")
say(flew_back == 2, "the two blocks dropped on a wrong hole are home again")
feedback = shot("04_feedback")
say(count(feedback, (0, 0, 800, 600), black) > 400000, "the solved page shows the feedback")
done = shot("05_blocks_done")
say(all(count(done, h, dark) > 10 for h in holes), "both holes hold their words")
say(count(done, (100, 120, 460, 142), dark) == 0, "the wrong block vanished")
for fb, answered, what in (("06_choice_feedback", "07_choice_clicked", "clicked"),
                           ("09_key_feedback", "10_choice_key", "chosen by key")):
    say(count(shot(fb), (0, 0, 800, 600), black) > 400000, "a choice %s shows the feedback" % what)
    say(count(shot(answered), (100, 300, 400, 400), magenta) > 150, "a choice %s marks the right answer" % what)
say(count(shot("08_quiz"), (0, 0, 800, 600), magenta) == 0, "the series task starts unanswered")
PY
)
count_check_failures "$checks"
[ -n "${KEEP_TMP:-}" ] && echo "shots in $tmp"

if [ $failures -ne 0 ]; then
  cat "$tmp/tasks.err"
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e drag_tasks: all checks passed"
