#!/usr/bin/env bash
# Typing on pages: an entry field takes a name, answer fields judge what is typed (a wrong,
# an almost right and a right answer, a gap filled with the help text), a button leads on,
# the solved page shows its feedback, and the name page of the content keeps the learner.
# Usage: typing.sh PROGRAM_DIR TESTS_SOURCE_DIR   (KEEP_TMP=1 keeps the shots)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"
# A screen of the page's size: the shots then have the page's own coordinates.
export KIV626_SCREEN=800x600x24
run() {  # script-file error-file: the program's output; a failed run counts as a failure
  timeout 120 "$prog/kiv626" --headless --script "$1" 2>>"$2" || fail "$1: exit code $?"
}

python3 - "$prog/hkiv" <<'PY'
import sys, zlib
pages = {
    "typing": b'<BODY>Name: <INPUT COORDS=20,40,200,30 NAME="user" MAXL=20>'
              b'<EDIT COORDS=20,100,200,30 LSG="Haus">',
    # An answer field, a typing gap and a button; solving both shows "Bravo!".
    "tasks": b'<BODY BGCOLOR=#FFFFFF><DEFINE $kPositiv="Bravo!">'
             b'<EDIT COORDS=20,40,200,30 LSG="Haus">'
             b'<BOX COORDS=20,200,300,40><FONT SIZE=5><A GAP LSG="Tisch" HELP="*">Tisch</A> ist rot.</FONT>'
             b'<BUTTON COORDS=20,300,120,40 CAPTION="Weiter" HREF="done.htx" 3D>',
    "done": b'<BODY><DEFINE $ende="erreicht">Fertig.',
    # Hints of an answer field and of a gap without frame.
    "hints": b'<BODY BGCOLOR=#FFFFFF><EDIT COORDS=20,40,200,30 LSG="Haus" TIP="Ein Haus">'
             b'<BOX COORDS=20,200,300,40><FONT SIZE=5>Der <A GAP LSG="Tisch" HELP="*" NOBORDER>Tisch</A>.</FONT>',
}
for name, text in pages.items():
    open(sys.argv[1] + "/" + name + ".htx", "wb").write(zlib.compress(text))
PY

# An entry field stores what is typed in its variable.
cat > "$tmp/name.txt" <<'SCRIPT'
show typing.htx
wait 100
click 60 55
type Anna
key Return
wait 100
print user
SCRIPT
out=$(run "$tmp/name.txt" "$tmp/err.txt")
expect_contains "$out" "Anna" "the name typed into the entry field"

# Answer field: wrong (cleared), almost right (the wrong letter red), then right (its green
# shows for a moment, then the field is gone); the gap
# takes its help text with F2 and is completed; the solved page shows the feedback; the
# button leads to the next page.
cat > "$tmp/tasks.txt" <<SCRIPT
show tasks.htx
wait 100
type Baum
key Return
wait 50
shot $tmp/wrong.png
type Hauz
key Return
wait 50
shot $tmp/almost.png
key Delete
type s
key Return
wait 900
shot $tmp/first_solved.png
click 30 212
key F2
wait 20
shot $tmp/help.png
type isc
key Return
wait 600
shot $tmp/feedback.png
wait 2000
shot $tmp/after.png
click 80 320
wait 100
print ende
SCRIPT
out=$(run "$tmp/tasks.txt" "$tmp/err.txt")
expect_contains "$out" "erreicht" "the button's page after the solved tasks"
red() { png_count "$1" 20 40 220 70 'r > 180 and g < 80 and b < 80'; }
dark() { png_count "$1" "$2" "$3" "$4" "$5" 'r + g + b < 300'; }
[ "$(png_count "$tmp/wrong.png" 20 40 220 70 'r == 255 and g == 205 and b == 205')" -gt 200 ] ||
  fail "the wrong answer did not flash red"
[ "$(red "$tmp/almost.png")" -gt 5 ] || fail "no red letter in the almost right answer"
[ "$(dark "$tmp/first_solved.png" 20 40 220 70)" -eq 0 ] || fail "the solved field still shows"
[ "$(dark "$tmp/help.png" 20 195 200 245)" -gt 20 ] || fail "no help text in the gap"
# The feedback: black page with the white text in the middle; the page comes back after it.
black=$(png_count "$tmp/feedback.png" 0 0 800 600 'r + g + b == 0')
white=$(png_count "$tmp/feedback.png" 200 200 600 400 'r + g + b > 700')
[ "$black" -gt 400000 ] && [ "$white" -gt 100 ] || fail "no feedback (black $black, white $white)"
[ "$(png_count "$tmp/after.png" 0 0 800 600 'r + g + b == 0')" -lt 50000 ] || fail "the feedback stayed"

# Resting on an answer field shows its hint next to the pointer (the pale box of the hint
# window); the gap's field has no frame, and its hint says "Hilfe mit F12!".
cat > "$tmp/hints.txt" <<SCRIPT
show hints.htx
wait 100
move 60 50
wait 700
shot $tmp/edit_hint.png
move 600 500
move 70 212
wait 700
shot $tmp/gap_hint.png
SCRIPT
run "$tmp/hints.txt" "$tmp/err.txt" >/dev/null
pale() { png_count "$1" "$2" "$3" $(($2 + 160)) $(($3 + 60)) 'r == 255 and g == 255 and b == 225'; }
[ "$(pale "$tmp/edit_hint.png" 72 66)" -gt 200 ] || fail "no hint next to the pointer over the answer field"
[ "$(pale "$tmp/gap_hint.png" 82 228)" -gt 200 ] || fail "no hint next to the pointer over the gap"
# Without frame nothing dark stands around the empty gap field.
[ "$(dark "$tmp/edit_hint.png" 56 195 150 245)" -eq 0 ] || fail "the gap field has a frame"

# The name page of the content: the name typed, "Remember my name next time" ticked, then
# "Let's go!"; the menu greets the learner, and the next start remembers the name.
src_dir=$(dirname "$tests_dir")
cp "$src_dir/content/interface/english.txt" "$prog/interface/english.txt"
python3 - "$src_dir/content/pages/name.htm" "$prog/hkiv/name.htx" <<'PY'
import sys, zlib
# The page sources are UTF-8; the program reads Windows-1252.
text = open(sys.argv[1], encoding="utf-8").read().encode("cp1252")
open(sys.argv[2], "wb").write(zlib.compress(text))
PY
cat > "$tmp/look.txt" <<SCRIPT
command intl=english.txt,startup
show name.htx
wait 100
shot $tmp/name_page.png
SCRIPT
run "$tmp/look.txt" "$tmp/err.txt" >/dev/null
# The check box: the leftmost dark column of the line under the field.
box_x=""
for x in $(seq 200 4 600); do
  if [ "$(png_count "$tmp/name_page.png" "$x" 320 $((x + 4)) 350 'r + g + b < 100')" -gt 8 ]; then
    box_x=$((x + 8)); break
  fi
done
[ -n "$box_x" ] || fail "the check box is not drawn on the name page"
cat > "$tmp/namepage.txt" <<SCRIPT
command intl=english.txt,startup
show name.htx
wait 100
type Berta
click ${box_x:-0} 335
wait 50
shot $tmp/ticked.png
click 400 405
wait 100
print user
SCRIPT
rm -f "$KIV626_SETTINGS"
out=$(run "$tmp/namepage.txt" "$tmp/err.txt")
expect_contains "$out" "BERTA" "the name typed on the name page, taken in capitals"
grep -q "^autologin=b:1" "$KIV626_SETTINGS" || fail "the ticked box is not kept: $(cat "$KIV626_SETTINGS")"
printf 'print user\n' > "$tmp/again.txt"
out=$(run "$tmp/again.txt" "$tmp/err.txt")
expect_contains "$out" "BERTA" "the remembered name at the next start"

# Return on the name page takes the name too; without the tick it is not remembered.
cat > "$tmp/return.txt" <<SCRIPT
command intl=english.txt,startup
show name.htx
wait 100
type Carla
key Return
wait 100
print user
SCRIPT
rm -f "$KIV626_SETTINGS"
out=$(run "$tmp/return.txt" "$tmp/err.txt")
expect_contains "$out" "CARLA" "the name taken with Return"
grep -q "CARLA" "$KIV626_SETTINGS" && fail "a name kept without the tick"
if [ "$failures" -ne 0 ]; then cat "$tmp/err.txt"; exit 1; fi
echo "e2e typing: all checks passed"
