#!/usr/bin/env bash
# The word check must refuse words a learner would hear wrong: it runs on a copy of the
# vocabulary table and the Dutch, Portuguese and Polish word lists with faults put in on
# purpose (articles the grammar does not allow, an English or Polish article, a word two
# objects share, also once the Polish letters lose their mark, an empty word, an object
# without Portuguese word, an emoji the Unicode list does not know) and must report each of
# them; the clean sources must pass. A second copy breaks the table itself (a shared and an empty word).
# usage: content_words_finds_faults.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -euo pipefail
tests_dir=${2:?tests source folder}
content="$tests_dir/../content"
checker="$content/tools/check_words.py"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

"$python" -B "$checker" --content "$content" >/dev/null || {
  echo "the clean sources fail the word check:"; "$python" -B "$checker" --content "$content"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy() {  # a fresh copy of the word sources in $work/$1
  mkdir -p "$work/$1/vocabulary" "$work/$1/modules"
  cp "$content/vocabulary/objects.tsv" "$work/$1/vocabulary/"
  cp "$content/modules/nederlands.csv" "$content/modules/portugues.csv" \
    "$content/modules/polski.csv" "$work/$1/modules/"
}
status=0
expect() {  # expect OUTPUT TEXT...
  local output=$1; shift
  for expected in "$@"; do
    if ! grep -qF -- "$expected" <<<"$output"; then echo "not reported: $expected"; status=1; fi
  done
}

copy articles
"$python" - "$work/articles" <<'PY'
import os, sys
root = sys.argv[1]
table = os.path.join(root, "vocabulary", "objects.tsv")
text = open(table, encoding="utf-8").read()
for old, new in [("\tdog\tder Hund\tle chien\t", "\tdog\tden Hund\tle chien\t"),
                 ("\tcat\tdie Katze\tle chat\tel gato\til gatto", "\tthe cat\tdie Katze\tle chat\tel gato\til gatto"),
                 ("\tla pomme\tla manzana\tla mela", "\tle orange\tla manzana\tla mela"),
                 ("\tla mochila\tlo zaino", "\tla mochila\til zaino"),
                 ("apple\t1F34E\t", "apple\t1F34E 1F34E\t")]:
    assert old in text, old
    text = text.replace(old, new, 1)
open(table, "w", encoding="utf-8").write(text)
words = os.path.join(root, "modules", "nederlands.csv")
text = open(words, encoding="utf-8").read()
for old, new in [("\ncat,kat,de,", "\ncat,hond,de,"), ("\napple,appel,de,", "\napple,appel,een,"),
                 ("\nbackpack,rugzak,de,", "\nbackpack,,de,")]:
    assert old in text, old
    text = text.replace(old, new, 1)
open(words, "w", encoding="utf-8").write(text)
for name, faults in [("portugues.csv", [("\napple,maçã,a\n", "\napple,maçã,os\n"),
                                        ("\npear,pera,a\n", "\npear,pera,le\n"),
                                        ("\nbanana,banana,a\n", "\n")]),
                     ("polski.csv", [("\napple,jabłko,\n", "\napple,jabłko,to\n"),
                                     ("\ncat,kot,\n", "\ncat,pięs,\n"),
                                     ("\npear,gruszka,\n", "\npear,,\n")])]:
    words = os.path.join(root, "modules", name)
    text = open(words, encoding="utf-8").read()
    for old, new in faults:
        assert old in text, old
        text = text.replace(old, new, 1)
    open(words, "w", encoding="utf-8").write(text)
PY
if output=$("$python" -B "$checker" --content "$work/articles" 2>&1); then
  echo "the word check passed wrong articles:"; echo "$output"; exit 1
fi
expect "$output" \
  "dog/deutsch 'den Hund': the article is missing" \
  "cat/english 'the cat': english words go without article" \
  "apple/français 'le orange': 'le' does not stand before 'orange'" \
  "backpack/italiano 'il zaino': 'il' does not stand before 'zaino'" \
  "'een' is no Dutch article" \
  "nederlands: 'de hond' is a word of both dog and cat" \
  "backpack has an empty word" \
  "apple/português 'os maçã': 'os' does not stand before 'maçã'" \
  "'le' is no Portuguese article (o, a, os, as)" \
  "portugues.csv: banana has no Portuguese word" \
  "'to' is no Polish article (Polish words go without article)" \
  "polski: 'pięs' is a word of both dog and cat" \
  "polski.csv row 3: pear has an empty word" \
  "apple: the emoji 1F34E 1F34E is not in the Unicode emoji list"

copy table
"$python" - "$work/table" <<'PY'
import os, sys
table = os.path.join(sys.argv[1], "vocabulary", "objects.tsv")
text = open(table, encoding="utf-8").read()
for old, new in [("\tdie Katze\t", "\tder Hund\t"), ("\tla mela\n", "\tla mela; \n")]:
    assert old in text, old
    text = text.replace(old, new, 1)
open(table, "w", encoding="utf-8").write(text)
PY
if output=$("$python" -B "$checker" --content "$work/table" 2>&1); then
  echo "the word check passed a shared and an empty word:"; echo "$output"; exit 1
fi
expect "$output" "'der Hund' is a word of both" "apple/italiano needs one to three non-empty words"

[ $status -eq 0 ] || echo "$output"
exit $status
