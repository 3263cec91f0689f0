#!/usr/bin/env bash
# The module languages and the Dutch interface with the built content. The Portuguese module
# waits in mod/: the first start asks about it and nothing is installed while the learner
# says no; once the learner says yes, the module's words, series and lab are installed; a word trip speaks Portuguese words and
# Hangman is won with a Portuguese word. Then the program speaks Dutch: the menu, the options
# with their list of interface languages, and a game. KEEP_SHOTS=FOLDER keeps the shots.
# usage: content_languages.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -uo pipefail
program_dir=$(cd "${1:?program folder}" && pwd)
module="$program_dir/mod/626portugues.kiv"
for need in kiv626 kiv.626 hkiv/trip.htx hkiv/free.htx interface/nederlands.txt interface/nederlands.lab; do
  [ -e "$program_dir/$need" ] || { echo "no content built ($need missing): skipped"; exit 77; }
done
[ -f "$module" ] || { echo "no module $module: skipped"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
content_surroundings

# A program folder the install may write into: the built files linked, the folders real.
prog="$work/prog"
mkdir -p "$prog/mod" "$prog/obj"
cp "$program_dir/kiv626" "$program_dir/kiv.626" "$prog/"
cp -r "$program_dir/interface" "$prog/interface"
cp -rs "$program_dir/hkiv" "$prog/hkiv"
for folder in sym sound mp3; do ln -s "$program_dir/$folder" "$prog/$folder"; done
for entry in "$program_dir"/obj/*; do ln -s "$entry" "$prog/obj/"; done
cp "$module" "$prog/mod/"
# The program's own module folder: the settings name none.
: > "$KIV626_SETTINGS"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"

pt="português"
run() {  # script-file [arguments] -> stdout
  local script=$1
  shift
  timeout 180 "$prog/kiv626" --headless --script "$script" n=ANNA window "$@" 2>"$work/err" ||
    fail "$script: exit code $?: $(cat "$work/err")"
}

# ---- the first start: the module is offered; the learner says no, then yes ----
# The answers at the head of a script answer the boxes of the start.
printf 'answer no\nprint sprache\n' > "$work/no.txt"
run "$work/no.txt" i=english >/dev/null
grep -q "message box: .*flags=0x24 .*$pt.* -> 7" "$work/err" || fail "the module was not offered: $(cat "$work/err")"
[ ! -e "$prog/obj/$pt.txt" ] || fail "installed although the learner said no"
cat > "$work/start.txt" <<SCRIPT
answer yes
command lang=$pt
print sprache
show series.htx
wait 100
shot $shots/pt_series.png
SCRIPT
out=$(run "$work/start.txt" i=english)
grep -q "message box: .*flags=0x24 .*$pt.* -> 6" "$work/err" || fail "the module was not offered again: $(cat "$work/err")"
if grep -q "flags=0x10" "$work/err"; then fail "an error was shown: $(cat "$work/err")"; fi
[ -f "$prog/obj/$pt.txt" ] && [ -d "$prog/obj/$pt/voc" ] && [ -d "$prog/obj/$pt/lab" ] ||
  fail "the Portuguese words and sounds were not installed"
[ -f "$prog/interface/$pt.lab" ] || fail "the Portuguese lab was not installed"
series=$(ls "$prog"/hkiv/series_pt_*.kiv 2>/dev/null | wc -l)
[ "$series" -eq 9 ] || fail "expected nine Portuguese series in hkiv/, found $series"
[ "$out" = "$pt" ] || fail "the learning language after the install is '$out'"
grep -q '^apple=a maçã' <(iconv -f cp1252 -t utf-8 "$prog/obj/$pt.txt" | tr -d '\r') ||
  fail "the word file has no 'a maçã'"
# The exercises page lists the series: its links stand where the note about none would.
dark='r < 90 and g < 110 and b < 140'
[ "$(png_count "$shots/pt_series.png" 40 96 470 140 "$dark")" -gt 0 ] || fail "no series on the exercises page"

# ---- a word trip in Portuguese ----
voc="$prog/obj/$pt/voc/"
cat > "$work/trip.txt" <<SCRIPT
click 85 476
wait 400
click 130 90
wait 100
sound
rclick 130 90
wait 2500
click 400 270
wait 100
sound
shot $shots/pt_trip.png
SCRIPT
mapfile -t lines < <(run "$work/trip.txt" i=english l="$pt")
[ "${#lines[@]}" -eq 2 ] || fail "trip: expected 2 lines, got: ${lines[*]}"
for line in "${lines[@]}"; do
  case "$line" in "$voc"*.mp3\ *) ;; *) fail "trip: expected a Portuguese word sound, got '$line'" ;; esac
done

# ---- Hangman in Portuguese ----
# The same seed draws the same word: a first run gives it up to learn it, the second types
# its letters (a guessed letter shows its accented forms too) and wins.
export KIV626_SEED=626
printf 'click 352 463\nwait 600\ncommand hmgiveup\nwait 300\nprint hangman\n' > "$work/hm_word.txt"
word=$(run "$work/hm_word.txt" i=english l="$pt" | sed 's/<[^>]*>//g')
[ -n "$word" ] || fail "hangman: no word was given up"
letters=$(python3 -c '
import sys, unicodedata
base = unicodedata.normalize("NFD", sys.argv[1])
print("".join(sorted({c.upper() for c in base if "a" <= c.lower() <= "z"})))' "$word")
{
  echo "click 352 463"
  echo "wait 600"
  for ((k = 0; k < ${#letters}; ++k)); do echo "key ${letters:$k:1}"; echo "wait 150"; done
  echo "wait 300"
  echo "print level"
  echo "print hangman"
  echo "shot $shots/pt_hangman.png"
} > "$work/hm_play.txt"
mapfile -t hm < <(run "$work/hm_play.txt" i=english l="$pt")
case "${hm[0]:-}" in -1|-2) ;; *) fail "hangman: '$word' not won: level '${hm[0]:-}'" ;; esac
[ "$(sed 's/<[^>]*>//g' <<<"${hm[1]:-}")" = "$word" ] || fail "hangman: shows '${hm[1]:-}', not '$word'"
unset KIV626_SEED

# ---- the Dutch interface: menu, options, a game ----
cat > "$work/dutch.txt" <<SCRIPT
show menu.htx
wait 200
shot $shots/nl_menu.png
show options.htx
wait 300
print interface
shot $shots/nl_options.png
show menu.htx
wait 200
click 352 463
wait 600
shot $shots/nl_hangman.png
SCRIPT
out=$(run "$work/dutch.txt" i=nederlands l=deutsch)
expect_contains "$out" "nederlands" "the options' list of interface languages"
grep -q "message box" "$work/err" && fail "Dutch interface: unexpected message: $(cat "$work/err")"
for shot in nl_menu nl_options nl_hangman; do
  [ -s "$shots/$shot.png" ] || fail "no shot $shot"
done

[ "$failures" -eq 0 ] && echo "content languages: all passed"
exit "$failures"
