#!/usr/bin/env bash
# The content check must notice broken content: it runs on a copy of the built program
# folder with faults put in on purpose (a missing symbol, word sound and lab sentence sound,
# a page link to nowhere, an unknown command, an entity the program does not know, an object no word trip reaches, a key no interface file has, a lab topic
# without its interface text, a missing translation table, series tasks without their
# solutions or with one that cannot be typed, solved gap words too pale for their page, a module language's series and lab sentence
# sound missing from its module, a module cut short) and must report each of them.
# usage: content_check_finds_faults.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -euo pipefail
program_dir=${1:?program folder}
tests_dir=${2:?tests source folder}
checker="$tests_dir/../content/tools/check_content.py"
[ -f "$program_dir/kiv.626" ] || { echo "no content built in $program_dir"; exit 77; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/kiv626"
cp -al "$program_dir" "$copy" 2>/dev/null || cp -a "$program_dir" "$copy"

rm "$copy/sym/apple.bmp"
rm "$copy/obj/deutsch/voc/der Hund.mp3"
rm "$copy/obj/deutsch/lab/Guten Morgen.mp3"
rm "$copy/interface/italiano.lab"
"$python" - "$copy" "$tests_dir/../content/tools" <<'PY'
import os, re, sys, zlib
copy = sys.argv[1]
sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[2])
import modules

def rewrite(path, change, compressed):
    with open(path, "rb") as f:
        data = f.read()
    text = (zlib.decompress(data) if compressed else data).decode("cp1252")
    text = change(text)
    os.remove(path)  # the copy shares its files with the original
    data = text.encode("cp1252")
    with open(path, "wb") as f:
        f.write(zlib.compress(data) if compressed else data)

rewrite(os.path.join(copy, "hkiv", "menu.htx"),
        lambda t: t.replace("recorder.htx", "nowhere.htx").replace("$[#m_end]", "$[#no_such_key] &minus;")
                   .replace('"\u00a7end"', '"\u00a7[halt,nosuchcommand]menu.htx"'), True)
# No trip starts from the tools any more, so the hammer is out of reach (on every board).
for name in os.listdir(os.path.join(copy, "hkiv")):
    if re.fullmatch(r"trips\d*\.htx", name):
        rewrite(os.path.join(copy, "hkiv", name),
                lambda t: t.replace("\u00a7class=tool", "\u00a7class=animal"), True)
# A topic whose name no interface file knows.
rewrite(os.path.join(copy, "interface", "deutsch.lab"),
        lambda t: t.replace("****#lab_weather", "****#lab_nowhere", 1), False)
# Series tasks that lost their solutions: an answer field, a gap and a choice.
rewrite(os.path.join(copy, "hkiv", "series_de_food.kiv"),
        lambda t: t.replace(' lsg="', ' xlsg="', 1), False)
rewrite(os.path.join(copy, "hkiv", "series_de_animals.kiv"),
        lambda t: t.replace(' lsg="', ' lsg="\u00f8', 1), False)
rewrite(os.path.join(copy, "hkiv", "series_de_gaps.kiv"),
        lambda t: t.replace("<a gap lsg=", "<a gap tip=", 1), False)
# Solved gap words white on the pale page: unreadable.
rewrite(os.path.join(copy, "hkiv", "series_de_gaps.kiv"),
        lambda t: re.sub(r"gap=#[0-9a-fA-F]{6}", "gap=#ffffff", t), False)
# A game's word changed in the English file.
rewrite(os.path.join(copy, "interface", "english.txt"),
        lambda t: t.replace("\nREADY=GET READY!\n", "\nREADY=Get ready\n", 1), False)
rewrite(os.path.join(copy, "hkiv", "series_de_choice.kiv"),
        lambda t: re.sub(r'txt="[^"]*"', 'txt="only"', t, count=1), False)
# The Dutch module without one series and one lab sentence's sound; a module cut short.
path = os.path.join(copy, "mod", "626nederlands.kiv")
language, files = modules.read_module(path)
writer = modules.ModuleWriter(language)
for folder, name, body in files:
    if name not in ("series_nl_food.kiv", "Goedemorgen.mp3"):
        writer.add_file(name, folder, body, 1700000000)
os.remove(path)
with open(path, "wb") as f:
    f.write(writer.to_bytes())
with open(os.path.join(copy, "mod", "626polski.kiv"), "rb") as f:
    start = f.read(5000)
with open(os.path.join(copy, "mod", "626kapot.kiv"), "wb") as f:
    f.write(start)
PY

if output=$("$python" -B "$checker" "$copy" 2>&1); then
  echo "the check passed broken content:"; echo "$output"; exit 1
fi
status=0
for expected in \
    "apple: symbol" \
    "sound of 'der Hund'" \
    "sound of the lab sentence 'Guten Morgen!'" \
    "names nowhere.htx" \
    "hammer: no page starts a word trip" \
    "the command 'nosuchcommand' is unknown" \
    "#no_such_key is missing in interface/english.txt" \
    "&minus; is no entity the program knows" \
    "topic #lab_nowhere is missing in interface/english.txt" \
    "no translation table italiano.lab" \
    "series_de_food.kiv task 1: an answer field without solution" \
    "series_de_gaps.kiv task 1: a typing gap without LSG and HELP" \
    "series_de_gaps.kiv task 2: the gap colour #ffffff is too close to the background #eaf1f8" \
    "series_de_animals.kiv task 1: the solution" \
    "series_de_choice.kiv task 1: a choice without a right and a wrong answer" \
    "names series_nl_food.kiv, which does not exist" \
    "nederlands: sound of the lab sentence 'Goedemorgen!'" \
    "mod/626kapot.kiv: " \
    "interface/english.txt: READY must be GET READY!"; do
  if ! grep -qF -- "$expected" <<<"$output"; then
    echo "not reported: $expected"; status=1
  fi
done
[ $status -eq 0 ] || echo "$output"
exit $status
