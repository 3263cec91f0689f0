#!/usr/bin/env bash
# The content check must notice broken content: it runs on a copy of the built program
# folder with a missing symbol, a missing sound, a page link to nowhere and a page key
# that no interface file has, and must report each of them.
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
"$python" - "$copy/hkiv/menu.htx" <<'PY'
import os, sys, zlib
path = sys.argv[1]
with open(path, "rb") as f:
    text = zlib.decompress(f.read()).decode("cp1252")
text = text.replace("recorder.htx", "nowhere.htx").replace("$[#m_end]", "$[#no_such_key]")
os.remove(path)  # the copy shares its files with the original
with open(path, "wb") as f:
    f.write(zlib.compress(text.encode("cp1252")))
PY

if output=$("$python" -B "$checker" "$copy" 2>&1); then
  echo "the check passed broken content:"; echo "$output"; exit 1
fi
status=0
for expected in "apple: symbol" "sound of 'der Hund'" "names nowhere.htx" "#no_such_key is missing in interface/english.txt"; do
  if ! grep -qF -- "$expected" <<<"$output"; then
    echo "not reported: $expected"; status=1
  fi
done
[ $status -eq 0 ] || echo "$output"
exit $status
