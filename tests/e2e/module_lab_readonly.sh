#!/usr/bin/env bash
# A module language in a program installed for all users: an ordinary user starts a read-only
# program folder whose mod/ holds the Dutch module. The module goes to the user's data folder,
# and everything that reads language data finds it there: the words, the lab's topic file and
# sentence sounds, and "l=nederlands" on the command line.
# Usage: module_lab_readonly.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
program_dir=$(cd "$1" && pwd)
module="$program_dir/mod/626nederlands.kiv"
for need in kiv626 kiv.626 hkiv/nolang.htx hkiv/labor.htx interface/english.txt interface/english.lab; do
  [ -e "$program_dir/$need" ] || { echo "no content built ($need missing): skipped"; exit 77; }
done
[ -f "$module" ] || { echo "no module $module: skipped"; exit 77; }

tmp=$(mktemp -d)
chmod 755 "$tmp"
cleanup() { chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"; }
[ -n "${KEEP_TMP:-}" ] || trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# The program copy: the executable and what it reads, the big folders linked; then nobody
# may write to it.
prog="$tmp/prog"
mkdir -p "$prog/mod"
cp "$program_dir/kiv626" "$program_dir/kiv.626" "$prog/"
cp -r "$program_dir/interface" "$prog/interface"
cp "$module" "$prog/mod/"
for folder in hkiv sym sound obj; do ln -s "$program_dir/$folder" "$prog/$folder"; done
chmod -R a-w "$prog"
chmod -R a+rX "$prog"

home="$tmp/home"
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
data="$home/data/kiv626"
run() {  # name script-lines... ; then the program's switches after "--"
  local name=$1; shift
  local lines=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do lines+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  printf '%s\n' "${lines[@]}" > "$tmp/$name.txt"
  chmod 644 "$tmp/$name.txt"
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 \
    KIV626_SCREEN=800x600x24 KIV626_SEED=626 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "${as_user[@]}" "$prog/kiv626" --headless --script "$tmp/$name.txt" "$@" 2>"$tmp/$name.err"
}
# Every message box but the question about the module is a fault here.
no_messages() {  # name
  if grep 'message box' "$tmp/$1.err" | grep -vq 'flags=0x24'; then fail "$1: a message was shown: $(cat "$tmp/$1.err")"; fi
  if grep -q 'not found' "$tmp/$1.err"; then fail "$1: $(cat "$tmp/$1.err")"; fi
}
shots="$tmp/shots"
mkdir -p "$shots"
chmod 777 "$shots"

# First start: the module is offered and installed into the data folder; the lab of Dutch
# shows a sentence from the installed topic file and reads it from the installed sounds.
out=$(run first "command lang=nederlands" "print sprache" "command lab,lablist" "wait 200" \
  "shot $shots/topics.png" "command +deutsch,-diktat,+autoread,thema 0" "wait 200" \
  "command labnext" "wait 200" "print LabSatz" "print LabDeutsch" "sound" \
  "shot $shots/sentence.png" -- i=english) || fail "first start: $(cat "$tmp/first.err")"
grep -q 'flags=0x24.*nederlands' "$tmp/first.err" || fail "no question about the module: $(cat "$tmp/first.err")"
[ -f "$data/obj/nederlands.txt" ] || fail "the word file is not in the user's data folder"
[ -f "$data/interface/nederlands.lab" ] || fail "the lab's topic file is not in the user's data folder"
[ ! -e "$program_dir/interface/nederlands.lab" ] || fail "the module wrote into the program folder"
no_messages first
mapfile -t lines <<< "$out"
[ "${lines[0]:-}" = "nederlands" ] || fail "learning language '${lines[0]:-}' after the install"
sentence=${lines[1]:-}
[ -n "$sentence" ] || fail "the lab shows no sentence"
grep -qxF "${lines[2]:-none}=$sentence" <(iconv -f cp1252 -t utf-8 "$data/interface/nederlands.lab" | tr -d '\r') ||
  fail "'$sentence' with the translation '${lines[2]:-}' is no Dutch lab sentence"
expect_contains "${lines[3]:-}" "$data/obj/nederlands/lab/" "the sentence read aloud"
dark='r < 90 and g < 110 and b < 140'
[ -s "$shots/topics.png" ] && [ "$(png_count "$shots/topics.png" 30 130 480 450 "$dark")" -gt 0 ] ||
  fail "no topic list in the Dutch lab"
[ -s "$shots/sentence.png" ] && [ "$(png_count "$shots/sentence.png" 290 80 780 140 "$dark")" -gt 0 ] ||
  fail "the lab page shows no sentence"

# Second start with Dutch on the command line: known, and the lab opens at once.
out=$(run second "print sprache" "command lab" "wait 200" "print LabSatz" -- i=english l=nederlands) ||
  fail "second start: $(cat "$tmp/second.err")"
no_messages second
if grep -q 'language module' "$tmp/second.err"; then fail "the module was offered again"; fi
mapfile -t lines <<< "$out"
[ "${lines[0]:-}" = "nederlands" ] || fail "l=nederlands gave '${lines[0]:-}'"
[ -n "${lines[1]:-}" ] || fail "no sentence in the lab of the second start"

[ "$failures" -eq 0 ] && echo "module lab read-only: all passed"
exit "$failures"
