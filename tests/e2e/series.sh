#!/usr/bin/env bash
# An exercise series from a collection: the series page starts it, "#next" (by click and by
# its key) shows further picks, after the last pick "#next" is gone and "+" leads back; a
# fixed seed repeats the picks; a collection without tasks or with a damaged header is
# reported and the page stays.
# Usage: series.sh PROGRAM_DIR TESTS_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

python3 - "$prog/hkiv" <<'PY'
import sys, zlib
folder = sys.argv[1]
def page(name, text):
    open(folder + "/" + name, "wb").write(zlib.compress(text))
page("series.htx", b'<BODY><DEFINE $task="list">'
     b'<BOX COORDS=20,20,200,30><A HREF="EX PICK=3 FILE=set.kiv WEITER=series.htx">go</A>'
     b'<BOX COORDS=20,100,200,30><A HREF="EX PICK=3 FILE=none.kiv WEITER=series.htx">none</A>'
     b'<BOX COORDS=20,180,200,30><A HREF="EX PICK=3 FILE=bad.kiv WEITER=series.htx">bad</A>')
tasks = b"".join(b'<EX><DEFINE $task="%s"><EDIT COORDS=20,40,200,30 LSG="%s">' % (t, t) for t in (bytes([c]) for c in b"abcde"))
footer = (b'</EX><BOX COORDS=400,500,300,40><IF #next><A HREF="#next" KEY=" ">next</A>'
          b'<ELSE><A HREF="+">done</A></IF></HTML>')
# Collections are read as they are, not inflated.
open(folder + "/set.kiv", "wb").write(b"KIV!05<HTML><BODY>" + tasks + footer)
open(folder + "/none.kiv", "wb").write(b"KIV!03<HTML><BODY>no tasks</HTML>")
open(folder + "/bad.kiv", "wb").write(b"KIX!03<HTML><BODY><EX>a</EX></HTML>")
PY

cat > "$tmp/series.txt" <<'SCRIPT'
show series.htx
wait 50
click 28 30
wait 100
print task
click 410 510
wait 100
print task
key Space
wait 100
print task
# The last pick: "#next" is gone, its key does nothing.
key Space
wait 100
print task
click 410 510
wait 100
print task
SCRIPT
export KIV626_SEED=626
out=$(timeout 120 "$prog/kiv626" --headless --script "$tmp/series.txt" 2>"$tmp/err.txt") || fail "exit code $?"
mapfile -t picks <<<"$out"
[ "${#picks[@]}" -eq 5 ] || fail "five lines expected: $out"
for i in 0 1 2; do
  case "${picks[$i]:-}" in [a-e]) ;; *) fail "pick $i: '${picks[$i]:-}'" ;; esac
done
[ "$(printf '%s\n' "${picks[@]:0:3}" | sort -u | wc -l)" -eq 3 ] || fail "three different picks expected: ${picks[*]:0:3}"
[ "${picks[3]:-}" = "${picks[2]:-}" ] || fail "the key after the last pick showed '${picks[3]:-}'"
[ "${picks[4]:-}" = "list" ] || fail "'+' did not lead back to the series page: '${picks[4]:-}'"
again=$(timeout 120 "$prog/kiv626" --headless --script "$tmp/series.txt" 2>>"$tmp/err.txt")
[ "$again" = "$out" ] || fail "the same seed gave other picks: $out / $again"

cat > "$tmp/broken.txt" <<'SCRIPT'
show series.htx
wait 50
click 28 110
wait 50
print task
click 28 190
wait 50
print task
SCRIPT
out=$(timeout 120 "$prog/kiv626" --headless --script "$tmp/broken.txt" 2>"$tmp/broken.err") || fail "exit code $?"
[ "$out" = "$(printf 'list\nlist')" ] || fail "the series page did not stay: $out"
expect_contains "$(cat "$tmp/broken.err")" "Keine Aufgaben vorhanden!" "a collection without tasks"
expect_contains "$(cat "$tmp/broken.err")" "Falsches Format (ID)" "a damaged header"
if [ "$failures" -ne 0 ]; then cat "$tmp/err.txt"; exit 1; fi
echo "e2e series: all checks passed"
