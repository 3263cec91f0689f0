#!/usr/bin/env bash
# Typing on a page: an entry field takes a name, an answer field judges what is typed.
# fixtures: start pages, interface texts, one learning language and an object file.
# Usage: script.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
program_dir=$1
tests_dir=$2
exe="$program_dir/kiv626"
fixtures="$tests_dir/data/app"
[ -x "$exe" ] || { echo "no program at $exe"; exit 1; }

tmp=$(mktemp -d)
[ -n "${KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
prog="$tmp/prog"
mkdir -p "$prog/hkiv" "$prog/interface" "$prog/obj/Spanish/voc" "$prog/mod"
cp "$exe" "$prog/kiv626"
cp "$fixtures"/interface/*.txt "$prog/interface/"
printf 'cat=gato\r\ndog=perro; can\r\n' > "$prog/obj/Spanish.txt"
python3 - "$fixtures/hkiv" "$prog" <<'PY'
import os, sys, zlib
src, prog = sys.argv[1], sys.argv[2]
for name in os.listdir(src):
    if name.endswith(".txt"):
        with open(os.path.join(src, name), "rb") as f:
            data = f.read()
        with open(os.path.join(prog, "hkiv", name[:-4] + ".htx"), "wb") as f:
            f.write(zlib.compress(data))
entries = [b"ID=cat", b"IM=cat.jpg", b"CL=animal", b"ID=dog", b"CL=animal; pet"]
with open(os.path.join(prog, "kiv.626"), "wb") as f:
    f.write(zlib.compress(b"".join(e + b"\0" for e in entries)))
PY

export KIV626_SETTINGS="$tmp/settings.ini"
export XDG_DATA_HOME="$tmp/data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# --help and --version print and end with 0.

python3 - "$prog/hkiv" <<'PY'
import sys, zlib
page = (b'<BODY>Name: <INPUT COORDS=20,40,200,30 NAME="user" MAXL=20>'
        b'<EDIT COORDS=20,100,200,30 LSG="Haus">')
open(sys.argv[1] + "/typing.htx", "wb").write(zlib.compress(page))
PY
cat > "$tmp/name.txt" <<'SCRIPT'
show typing.htx
wait 100
click 60 55
type Anna
key Return
wait 100
print user
SCRIPT
out=$("$prog/kiv626" --script "$tmp/name.txt" 2>"$tmp/err.txt")
expect_contains "$out" "Anna" "the name typed into the entry field"
# The name page of the program's content: Return takes the name as the learner's.
src_dir=$(dirname "$tests_dir")
python3 - "$src_dir/content/pages/name.htm" "$prog/hkiv/name.htx" <<'PY'
import sys, zlib
open(sys.argv[2], "wb").write(zlib.compress(open(sys.argv[1], "rb").read()))
PY
cat > "$tmp/namepage.txt" <<'SCRIPT'
show name.htx
wait 100
type Berta
key Return
wait 100
print user
SCRIPT
out=$("$prog/kiv626" --script "$tmp/namepage.txt" 2>>"$tmp/err.txt")
expect_contains "$out" "BERTA" "the name typed on the name page, taken in capitals"
if [ "$failures" -ne 0 ]; then cat "$tmp/err.txt"; exit 1; fi
echo "e2e typing: all checks passed"
