#!/usr/bin/env bash
# The program by keyboard alone, full screen on a 1920 x 1080 screen: from the welcome page
# through the name to the menu, to a learning page where a word is played, back to the menu;
# then a message box answered with Return and a question answered with Escape, both drawn in
# the window. Usage: keyboard.sh PROGRAM_DIR TESTS_SOURCE_DIR (KEEP_TMP=1 keeps the shots)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

cp "$tests_dir/data/sound/tone.mp3" "$prog/obj/Spanish/voc/gato.mp3"
python3 - "$prog/hkiv" <<'PY'
import os, sys, zlib
hkiv = sys.argv[1]
S = "\u00a7"
pages = {
    "welcome": '<title>welcome</title><font size=5>$[welcome]</font>',
    "name": ('<title>name</title><define $here="name">Your name:<br>'
             '<input coords=100,100,300 name="name" maxl=30>'
             '<box coords=100,200,200,40><a href="' + S + 'name">OK</a>'),
    "menu": ('<title>menu</title><define $here="menu"><font size=4>'
             '<a href="learn.htx">Learn</a><br><a href="nothere.htx">Broken</a><br>'
             '<a href="' + S + 'unregistry">Forget me</a></font>'),
    "learn": ('<title>learn</title><define $here="learn"><font size=4>'
              '<a href="' + S + 'snd=0\u00b0' + S + 'obj=9cat@*0">gato</a><br><br>'
              '<a href="menu.htx">Menu</a></font>'),
}
for name, text in pages.items():
    with open(os.path.join(hkiv, name + ".htx"), "wb") as f:
        f.write(zlib.compress(text.encode("cp1252")))
PY

shots=$tmp
cat > "$tmp/keys.txt" <<SCRIPT
shot $shots/1_welcome.png
key Tab
key Right
shot $shots/2_ring.png
key Return
print here
type anna
key Return
key Tab
key Return
print here
print user
key Tab
key Return
print here
key Tab
key Return
sound
key Tab
shot $shots/3_learn_ring.png
key Return
print here
answer keys
key Tab
key Tab
key Return
shot $shots/4_box.png
key Return
print here
SCRIPT
out=$(KIV626_SCREEN=1920x1080x24 timeout 120 "$prog/kiv626" --headless --script "$tmp/keys.txt" 2>"$tmp/keys.err")
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc: $(cat "$tmp/keys.err")"
mapfile -t lines <<<"$out"
[ "${lines[0]:-}" = "name" ] || fail "Tab, Right, Return on the welcome page: '${lines[0]:-}'"
[ "${lines[1]:-}" = "menu" ] || fail "the name by keys: '${lines[1]:-}'"
[ "${lines[2]:-}" = "ANNA" ] || fail "user: '${lines[2]:-}'"
[ "${lines[3]:-}" = "learn" ] || fail "menu to the learning page: '${lines[3]:-}'"
expect_contains "${lines[4]:-}" "gato.mp3" "the word played"
[ "${lines[5]:-}" = "menu" ] || fail "back to the menu: '${lines[5]:-}'"
[ "${lines[6]:-}" = "menu" ] || fail "after the box: '${lines[6]:-}'"
err=$(cat "$tmp/keys.err")
expect_contains "$err" "nothere.htx" "missing page box"
expect_contains "$err" "message box answered: 1" "box answered with Return (OK)"

# Now that settings are stored, forgetting them asks first; Escape says no, and so does
# Return: No is the question's default button.
for answer_key in Escape Return; do
cat > "$tmp/question.txt" <<SCRIPT
show menu.htx
answer keys
key Tab
key Tab
key Tab
key Return
shot $shots/5_question.png
key $answer_key
print here
SCRIPT
out=$(KIV626_SCREEN=1366x768x24 timeout 120 "$prog/kiv626" --headless --script "$tmp/question.txt" 2>"$tmp/question.err")
rc=$?
[ $rc -eq 0 ] || fail "question run exit code $rc: $(cat "$tmp/question.err")"
[ "$out" = "menu" ] || fail "after the question: '$out'"
expect_contains "$(cat "$tmp/question.err")" "flags=0x124" "the question, No its default button"
expect_contains "$(cat "$tmp/question.err")" "message box answered: 7" "question answered with $answer_key (No)"
# The answer was no: the settings were kept.
expect_contains "$(cat "$tmp/settings.ini" 2>/dev/null)" "interface=s:english" "settings after No"
done

# The shots are the whole screen; the box and the ring changed what they show.
for shot in 1_welcome 2_ring 3_learn_ring 4_box; do
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$shots/$shot.png" 2>/dev/null)
  [ "$size" = "1920x1080" ] || fail "$shot: size '$size'"
done
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$shots/5_question.png" 2>/dev/null)
[ "$size" = "1366x768" ] || fail "5_question: size '$size'"
cmp -s "$shots/1_welcome.png" "$shots/2_ring.png" && fail "no ring on the welcome page"
[ -n "${KEEP_TMP:-}" ] && echo "shots in $shots"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e keyboard: all checks passed"
