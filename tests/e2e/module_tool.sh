#!/usr/bin/env bash
# The module tool and the program agree on the format: a word list becomes a module (given
# sounds taken as they are, a missing one spoken), the program installs it at start, and the
# installed language packs into a module again. Broken word lists are refused with a reason.
# Usage: module_tool.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
program_dir=$1
tests_dir=$2
tool="$tests_dir/../content/tools/modules.py"
exe="$program_dir/kiv626"
fixtures="$tests_dir/data/app"
[ -x "$exe" ] || { echo "no program at $exe"; exit 1; }
python=/usr/bin/python3
"$python" -c "import ctypes; ctypes.CDLL('libespeak-ng.so.1')" 2>/dev/null || { echo "no espeak-ng: skipped"; exit 77; }

tmp=$(mktemp -d)
[ -n "${KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

printf 'ID3 cat sound' > "$tmp/kat.mp3"
printf 'BM picture' > "$tmp/cat.bmp"
cat > "$tmp/words.csv" <<'CSV'
# a word list for the test
id,word,article,picture,sound
cat,kat,de,cat.bmp,kat.mp3
dog,hond,de,,
dog,keffer,de,,
CSV
out=$("$python" "$tool" import --csv "$tmp/words.csv" --language klein --voice nl --out "$tmp/mod/626klein.kiv" --work "$tmp/work" --jobs 1 2>&1) || fail "import: $out"
expect_contains "$out" "2 objects, 3 sounds, spoken now: 2" "import summary"

# The program installs it at start.
prog="$tmp/prog"
mkdir -p "$prog/hkiv" "$prog/interface" "$prog/obj" "$prog/mod"
cp "$exe" "$prog/kiv626"
cp "$fixtures"/interface/english.txt "$prog/interface/"
cp "$tmp/mod/626klein.kiv" "$prog/mod/"
"$python" - "$fixtures/hkiv" "$prog" <<'PY'
import os, sys, zlib
src, prog = sys.argv[1], sys.argv[2]
for name in os.listdir(src):
    with open(os.path.join(src, name), "rb") as f:
        data = f.read()
    with open(os.path.join(prog, "hkiv", name[:-4] + ".htx"), "wb") as f:
        f.write(zlib.compress(data))
entries = [b"ID=cat", b"IM=cat.jpg", b"ID=dog"]
with open(os.path.join(prog, "kiv.626"), "wb") as f:
    f.write(zlib.compress(b"".join(e + b"\0" for e in entries)))
PY
printf 'print sprache\n' > "$tmp/s.txt"
out=$(HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" KIV626_SETTINGS="$tmp/settings.ini" \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prog/kiv626" --headless --script "$tmp/s.txt" i=english 2>"$tmp/err") \
  || fail "program start: $(cat "$tmp/err")"
[ "$out" = klein ] || fail "learning language '$out' after the install: $(cat "$tmp/err")"
[ "$(cat "$prog/obj/klein.txt" 2>/dev/null)" = "$(printf 'cat=de kat\r\ndog=de hond; de keffer\r')" ] || fail "word file: $(od -c "$prog/obj/klein.txt" | head -3)"
cmp -s "$tmp/kat.mp3" "$prog/obj/klein/voc/de kat.mp3" || fail "the given sound"
[ -s "$prog/obj/klein/voc/de keffer.mp3" ] || fail "the spoken sound"
cmp -s "$tmp/cat.bmp" "$prog/hkiv/img/cat.bmp" || fail "the picture"
if grep -q 'flags=0x10' "$tmp/err"; then fail "an error was shown: $(cat "$tmp/err")"; fi

# Packed again from the program folder, it holds the same files.
out=$("$python" "$tool" pack --program "$prog" --language klein --out "$tmp/again.kiv" 2>&1) || fail "pack: $out"
expect_contains "$out" "4 files" "pack summary"

# Broken word lists: each refused with the row that is wrong.
bad() {  # csv-text expected-message
  printf '%s' "$1" > "$tmp/bad.csv"
  local msg
  if msg=$("$python" "$tool" import --csv "$tmp/bad.csv" --language x --voice nl --out "$tmp/bad.kiv" --work "$tmp/work" 2>&1); then
    fail "accepted: $1"
  else
    expect_contains "$msg" "$2" "refusal of $1"
  fi
  [ ! -e "$tmp/bad.kiv" ] || fail "a module was written for: $1"
}
bad $'a,w1\na,w2\na,w3\na,w4\n' "a has more than 3 words"
bad $'a,\xe6\x97\xa5,de\n' "is not Windows-1252"
bad $',word\n' "id and word are needed"
bad $'a,word,,,missing.mp3\n' "no sound file missing.mp3"
bad $'# nothing\n' "holds no words"

# A lab file that does not match the lab sentences: refused with the sentence named, before
# anything is spoken.
bad_lab() {  # sed-script expected-message
  sed -e "$1" "$tests_dir/../content/modules/nederlands_lab.txt" > "$tmp/lab.txt"
  local msg
  if msg=$("$python" "$tool" import --csv "$tmp/words.csv" --language nederlands --voice nl --out "$tmp/bad.kiv" \
             --work "$tmp/work" --lab "$tmp/lab.txt" --sentences "$tests_dir/../content/lab/sentences.txt" 2>&1); then
    fail "lab accepted after: $1"
  else
    expect_contains "$msg" "$2" "lab refusal after $1"
  fi
  [ ! -e "$tmp/bad.kiv" ] || fail "a module was written after: $1"
}
bad_lab '/^Hello!\t/d' "no nederlands sentence for 'Hello!' (topic lab_greeting)"
bad_lab 's/^Goodbye!\t.*/&\nBye!\tDoei!/' "'Bye!' is no lab sentence"
bad_lab $'/^Hello!\t/d\n$a Hello!\tHallo!' "'Hello!' belongs to the topic lab_greeting"
bad_lab 's/^Hello!\t.*/Hello!\tHall\xc3\xb8!/' "an answer field cannot type: "$'\xc3\xb8'
bad_lab 's/^Good evening!\t.*/Good evening!\tHallo./' "share the sound"
bad_lab 's/^== lab_food/== lab_cooking/' "lab_cooking is no lab topic"

# A language whose letters Windows-1252 lacks: written without their mark, spoken in full;
# the checks unpack the module as the program installs it.
printf 'id,word\nturtle,\xc5\xbc\xc3\xb3\xc5\x82w\n' > "$tmp/pl.csv"
out=$("$python" "$tool" import --csv "$tmp/pl.csv" --language maly --voice pl --windows-spelling \
        --out "$tmp/pl.kiv" --work "$tmp/plwork" --jobs 1 2>&1) || fail "import with Windows spelling: $out"
out=$("$python" "$tool" unpack --module "$tmp/pl.kiv" --program "$tmp/unpacked" 2>&1) || fail "unpack: $out"
[ "$(iconv -f cp1252 -t utf-8 "$tmp/unpacked/obj/maly.txt" 2>/dev/null | tr -d '\r')" = "turtle=zólw" ] ||
  fail "the word file of the Windows spelling: $(od -c "$tmp/unpacked/obj/maly.txt" | head -3)"
[ -s "$tmp/unpacked/obj/maly/voc/zólw.mp3" ] || fail "the sound under the written word: $(ls -R "$tmp/unpacked")"
grep -q 'żółw' "$tmp/plwork/spoken.json" || fail "the sound was not spoken from the full spelling"

# Series are made on the vocabulary table's objects: an ID the table lacks is refused before
# anything is spoken.
printf 'id,word,article\nnosuchthing,ding,het\n' > "$tmp/odd.csv"
if msg=$("$python" "$tool" import --csv "$tmp/odd.csv" --language nederlands --voice nl --out "$tmp/bad.kiv" \
           --work "$tmp/oddwork" --lab "$tests_dir/../content/modules/nederlands_lab.txt" \
           --sentences "$tests_dir/../content/lab/sentences.txt" \
           --series "$tests_dir/../content/vocabulary/objects.tsv" --interface "$tests_dir/../content/interface" 2>&1); then
  fail "a word list with an unknown ID was given series"
else
  expect_contains "$msg" "does not have: nosuchthing" "refusal of an unknown ID"
fi
[ ! -e "$tmp/oddwork/spoken.json" ] || fail "spoken before the word list was refused"

[ "$failures" -eq 0 ] && echo "module tool: all passed"
exit "$failures"
