#!/usr/bin/env bash
# Senso, the slide show and Vegas as a learner plays them with the built content: senso
# played through a whole sequence (the field to click is found first, the seed repeats the
# game), the slide show halted, Vegas clicked a few times and stopped; each ends on its score
# page. KEEP_SHOTS=FOLDER keeps the shots for looking at.
# usage: content_senso_vegas.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/hkiv/senso.htx" ] && [ -f "$program_dir/kiv.626" ] && [ -x "$program_dir/kiv626" ] ||
  { echo "no content built in $program_dir"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

export KIV626_SEED=626
content_game_setup 180

# The senso fields: 240 x 160 pictures at (155, 105), (405, 105), (155, 275), (405, 275).
field_xy() { case $1 in 1) echo "275 185" ;; 2) echo "525 185" ;; 3) echo "275 355" ;; 4) echo "525 355" ;; esac; }

# The board appears (0.5 s), the start sound, 2 s, then one field lights (1.7 s) and speaks.
# A right click speaks the field's word again; a wrong one sounds the buzz of "fx26.mp3".
senso_start() {
  echo "command senso"
  echo "wait 5000"
}

# ---- senso: find the first field of the game, then play it ----
first=""
for guess in 1 2 3 4; do
  { senso_start; echo "sound"; echo "click $(field_xy $guess)"; echo "wait 700"; echo "sound"; } > "$work/guess.txt"
  mapfile -t heard < <(run "$work/guess.txt")
  case "${heard[0]:-}" in "$voc"*) ;; *) fail "senso: no word spoken by the sequence: '${heard[0]:-}'" ;; esac
  if [ "${heard[1]% *}" = "${heard[0]% *}" ]; then
    first=$guess
    break
  fi
  expect_contains "${heard[1]:-}" "fx26.mp3" "senso: a wrong click on field $guess"
done
[ -n "$first" ] || fail "senso: no field answered the sequence"

{
  senso_start
  echo "shot $shots/senso_level1.png"
  echo "click $(field_xy "${first:-1}")"
  # The click lights the field (1.1 s), then a second of rest and a sequence of two (3.4 s).
  echo "wait 2600"
  echo "shot $shots/senso_level2.png"
  echo "wait 3000"
  echo "sound"
  echo "click 660 556"
  echo "wait 800"
  echo "print sensoscore"
  for rank in 1 2 3 4 5 6 7 8 9 10; do echo "print highs$rank"; echo "print highn$rank"; done
  echo "shot $shots/senso_score.png"
} > "$work/senso.txt"
mapfile -t senso < <(run "$work/senso.txt")
case "${senso[0]:-}" in "$voc"*) ;; *) fail "senso: the sequence of two spoke no word: '${senso[0]:-}'" ;; esac
[ "${senso[1]:-}" = "1" ] || fail "senso: score after one right click: '${senso[1]:-}'"
entry=""
for ((k = 2; k < 22; k += 2)); do
  case "${senso[$((k + 1))]:-}" in *ANNA*) entry="${senso[$k]:-} ${senso[$((k + 1))]}" ;; esac
done
[ -z "$entry" ] || fail "senso: a score of 1 is below the list, yet: $entry"
expect_contains "${senso[2]:-}" "100" "senso: the best default entry"

# ---- the slide show: runs until halted ----
{
  echo "command super"
  echo "command sspeed+,smodus+"
  echo "wait 4000"
  echo "shot $shots/super.png"
  echo "sound"
  echo "command halt"
  echo "wait 3000"
  echo "sound"
  # Stopped, the show starts again from its page: a word is heard within a few seconds.
  echo "click 430 575"
  for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
    echo "wait 250"
    echo "sound"
  done
  echo "command halt"
  echo "wait 300"
} > "$work/super.txt"
mapfile -t super < <(run "$work/super.txt")
case "${super[0]:-}" in "$voc"*) ;; *) fail "super: no word spoken: '${super[0]:-}'" ;; esac
case "${super[1]:-}" in *" stopped") ;; *) fail "super: a word still heard once halted: '${super[1]:-}'" ;; esac
again=""
for line in "${super[@]:2}"; do
  case "$line" in "$voc"*" playing") again=$line ;; esac
done
[ -n "$again" ] || fail "super: no word heard after starting again: ${super[*]:2}"

# ---- Vegas: a few clicks, then stop; the score page lists the results ----
{
  echo "command vegas"
  echo "wait 5000"
  echo "shot $shots/vegas_pair.png"
  for i in 1 2 3 4 5 6; do
    echo "click 655 277"
    echo "wait 2100"
  done
  echo "shot $shots/vegas_answer.png"
  echo "click 30 558"
  echo "wait 2500"
  for rank in 1 2 3 4 5 6 7 8 9 10; do echo "print highs$rank"; echo "print highn$rank"; done
  echo "shot $shots/vegas_score.png"
} > "$work/vegas.txt"
mapfile -t vegas < <(run "$work/vegas.txt")
[ "${#vegas[@]}" -eq 20 ] || fail "vegas: expected 20 lines, got: ${vegas[*]}"
expect_contains "${vegas[0]:-}" "100" "vegas: the list is published"
settings=$(cat "$KIV626_SETTINGS")
expect_contains "$settings" 'kiv626\english\vegas]' "vegas: high scores stored"
expect_contains "$settings" 'kiv626\english\senso]' "senso: high scores stored"
expect_contains "$settings" 'vegas=i:' "vegas: the speed is kept"

for shot in senso_level1 senso_level2 senso_score super vegas_pair vegas_answer vegas_score; do
  [ -s "$shots/$shot.png" ] || fail "no shot $shot"
done

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e senso, super and Vegas: all checks passed"
