#!/usr/bin/env bash
# Typing on a page: an entry field takes a name, an answer field judges what is typed.
# fixtures: start pages, interface texts, one learning language and an object file.
# Usage: typing.sh PROGRAM_DIR TESTS_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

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
