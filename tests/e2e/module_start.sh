#!/usr/bin/env bash
# The sixth learning language end to end: a program without learning languages shows the
# nolang page; with the module in mod/ the next start installs it, the language is offered
# on the languages page, a learning page in it speaks its words, and its language lab has
# the topics and sentences of the built-in languages, reads them aloud and takes a dictation.
# Usage: module_start.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
tests_dir=${2:?tests source folder}
program_dir=$(cd "$1" && pwd)
module="$program_dir/mod/626nederlands.kiv"
for need in kiv626 kiv.626 hkiv/nolang.htx hkiv/languages.htx hkiv/learn_fruit.htx interface/english.txt; do
  [ -e "$program_dir/$need" ] || { echo "no content built ($need missing): skipped"; exit 77; }
done
[ -f "$module" ] || { echo "no module $module: skipped"; exit 77; }

tmp=$(mktemp -d)
[ -n "${KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
prog="$tmp/prog"
mkdir -p "$prog/obj" "$prog/mod" "$tmp/home"
cp "$program_dir/kiv626" "$program_dir/kiv.626" "$prog/"
for folder in sym sound; do ln -s "$program_dir/$folder" "$prog/$folder"; done
# The install writes the module's series into hkiv/: a folder of its own that links the built pages.
cp -rs "$program_dir/hkiv" "$prog/hkiv"
# The install writes the module's lab file into interface/: a copy keeps the built folder as it is.
cp -r "$program_dir/interface" "$prog/interface"

export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
export KIV626_SETTINGS="$tmp/settings.ini"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
# A screen of the page's size: the shots are in page coordinates.
export KIV626_SCREEN=800x600x24
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# No learning language: the nolang page, which names the module folder.
printf 'print moddir\nprint langs\n' > "$tmp/none.txt"
out=$("$prog/kiv626" --headless --script "$tmp/none.txt" i=english 2>"$tmp/none.err") || fail "first start"
expect_contains "$out" "$prog/mod/" "moddir on the nolang page"

# The module waits in mod/: asked about, installed, and the language is the current one.
cp "$module" "$prog/mod/"
first_cell=$(python3 - "$program_dir/hkiv/learn_fruit.htx" <<'PY'
import re, sys, zlib
text = zlib.decompress(open(sys.argv[1], "rb").read()).decode("cp1252")
x, y = re.search(r"<box coords=(\d+),(\d+),140,124", text).groups()
print(int(x) + 70, int(y) + 50)
PY
)
cat > "$tmp/start.txt" <<SCRIPT
print sprache
command languages
print langs
command lang=nederlands
print sprache
show learn_fruit.htx
move $first_cell
wait 50
click $first_cell
wait 50
sound
shot $tmp/learn.png
show series.htx
wait 50
shot $tmp/series.png
SCRIPT
out=$("$prog/kiv626" --headless --script "$tmp/start.txt" i=english 2>"$tmp/start.err") || fail "second start"
grep -q 'flags=0x24.*nederlands' "$tmp/start.err" || fail "no question about the module: $(cat "$tmp/start.err")"
[ -f "$prog/obj/nederlands.txt" ] || fail "word file not installed"
[ -d "$prog/obj/nederlands/voc" ] || fail "sounds not installed"
expect_contains "$out" '<u>nederlands</u>' "languages page"
expect_contains "$(echo "$out" | sed -n 1p)" "nederlands" "language after the install"
expect_contains "$out" "$prog/obj/nederlands/voc/" "a Dutch word's sound"
expect_contains "$out" ".mp3" "a Dutch word's sound file"
[ -s "$tmp/learn.png" ] || fail "no screenshot"
# The module's word stands under its picture, in the cell's dark text colour.
read -r cx cy <<<"$first_cell"
dark='r < 90 and g < 110 and b < 140'
[ "$(png_count "$tmp/learn.png" $((cx - 66)) $((cy + 38)) $((cx + 66)) $((cy + 72)) "$dark")" -gt 0 ] ||
  fail "no word under the first picture of the Dutch learning page"
# The exercises page lists the series the module brought, rather than showing nothing.
[ -s "$tmp/series.png" ] || fail "no screenshot of the exercises page"
[ "$(png_count "$tmp/series.png" 40 96 470 140 "$dark")" -gt 0 ] || fail "the exercises page is empty for Dutch"
grep -q '^apple=de appel' <(tr -d '\r' < "$prog/obj/nederlands.txt") || fail "word file content"

# The installed lab: the topics and sentence keys of the built-in languages in their order,
# each sentence typeable and with its sound, the topic names and translations in english.
lab_check=$(python3 - "$tests_dir/../content/tools" "$prog" <<'PY'
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import check_content, check_lab
prog = sys.argv[2]
problems = []
interfaces = {"english": check_content.read_interface(os.path.join(prog, "interface", "english.txt"), problems)}
count = check_lab.check(prog, ["nederlands"], interfaces, problems, check_content.mp3_seconds)
def outline(language):
    path = os.path.join(prog, "interface", language + ".lab")
    return [(name, [key for key, _ in pairs]) for name, pairs in check_lab.read_topics(path, problems)]
if os.path.isfile(os.path.join(prog, "interface", "nederlands.lab")) and outline("nederlands") != outline("english"):
    problems.append("nederlands.lab has other topics or sentences than english.lab")
for problem in problems:
    print("FAIL " + problem)
print("lab of nederlands: %d sentences" % count)
PY
)
count_check_failures "$lab_check"

# The lab with Dutch as the learning language: topics, a sentence read aloud with its
# english translation, then a dictation (a fixed seed picks the same sentence in both runs).
export KIV626_SEED=626
lab_steps() {
  cat <<SCRIPT
command intl=english.txt
command lab,lablist
wait 200
shot $tmp/lab_topics.png
command +deutsch,-diktat,+autoread,thema 0
wait 200
print Thema
command labnext
wait 200
print LabSatz
print LabDeutsch
sound
command +diktat
command labnext
wait 200
SCRIPT
}
{ lab_steps; echo "print lsg"; } > "$tmp/lab1.txt"
out=$("$prog/kiv626" --headless --script "$tmp/lab1.txt" i=english 2>"$tmp/lab1.err") || fail "lab start"
mapfile -t lines <<< "$out"
[ "${lines[0]:-}" = "Hello and goodbye" ] || fail "first topic: '${lines[0]:-}'"
grep -qxF "${lines[2]:-none}=${lines[1]:-none}" <(iconv -f cp1252 -t utf-8 "$prog/interface/nederlands.lab" 2>/dev/null | tr -d '\r') ||
  fail "'${lines[1]:-}' with the translation '${lines[2]:-}' is no Dutch lab sentence"
expect_contains "${lines[3]:-}" "$prog/obj/nederlands/lab/" "the sentence read aloud"
solution=${lines[4]:-}
[ -n "$solution" ] || fail "no dictation sentence"
if grep -q "message box" "$tmp/lab1.err"; then fail "the lab showed a message: $(cat "$tmp/lab1.err")"; fi
[ -s "$tmp/lab_topics.png" ] && [ "$(png_count "$tmp/lab_topics.png" 30 130 480 450 "$dark")" -gt 0 ] ||
  fail "no topic list in the Dutch lab"
# The field holds the sentence's end punctuation: the click puts the caret in front of it.
{
  lab_steps
  echo "click 300 179"
  echo "type ${solution%[.!?]}"
  echo "key Return"
  echo "wait 300"
  echo "print LabErgebnis"
} > "$tmp/lab2.txt"
out=$("$prog/kiv626" --headless --script "$tmp/lab2.txt" i=english 2>"$tmp/lab2.err") || fail "lab dictation"
[ "$(echo "$out" | tail -n 1)" = "Well done!" ] || fail "the dictation '$solution' was not judged right: $out"

# A third start asks nothing: the language is installed.
printf 'print sprache\n' > "$tmp/again.txt"
"$prog/kiv626" --headless --script "$tmp/again.txt" i=english >/dev/null 2>"$tmp/again.err" || fail "third start"
if grep -q "language module" "$tmp/again.err"; then fail "asked again after the install"; fi

[ "$failures" -eq 0 ] && echo "module start: all passed"
exit "$failures"
