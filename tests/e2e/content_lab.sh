#!/usr/bin/env bash
# The language lab and the recorder with the built content: open the lab from the menu's
# command, pick a topic, go through five sentences with their translations, the result page;
# then record from SDL's dummy capture device, play it back and keep shots of the waveforms.
# usage: content_lab.sh PROGRAM_DIR TESTS_SOURCE_DIR   (KEEP_SHOTS=folder keeps the shots)
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/hkiv/labor.htx" ] && [ -x "$program_dir/kiv626" ] || { echo "no content built in $program_dir"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${KEEP_SHOTS:-$work}
export KIV626_SETTINGS="$work/settings.ini" KIV626_SCREEN=800x600x24
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
mkdir -p "$work/no_modules"
printf '[Software\\kiv\\kiv626]\nmod=s:%s\n' "$work/no_modules" > "$KIV626_SETTINGS"

{
  echo "command intl=english.txt"
  echo "command lab,lablist"
  echo "wait 200"
  echo "shot $shots/lab_topics.png"
  echo "command +deutsch,-diktat,-autoread,thema 1"
  echo "wait 200"
  echo "print Thema"
  for i in 1 2 3 4 5; do
    echo "command labnext"
    echo "wait 100"
    echo "print LabSatz"
    echo "print LabDeutsch"
  done
  echo "shot $shots/lab_sentence.png"
  # the recorder's buttons on the lab page: record, stop, play
  echo "click 320 404"
  echo "wait 1500"
  echo "click 320 404"
  echo "wait 200"
  echo "click 384 404"
  echo "wait 300"
  echo "shot $shots/lab_compare.png"
  echo "command labsatz+"
  echo "wait 200"
  echo "print LabErgebnis"
  echo "shot $shots/lab_result.png"
} > "$work/lab.txt"

out=$("$program_dir/kiv626" --headless --script "$work/lab.txt" window l=english 2>"$work/err") || {
  echo "the program failed:"; cat "$work/err"; exit 1; }
mapfile -t lines <<< "$out"
fail=0
[ -n "${lines[0]:-}" ] || { echo "no topic name"; fail=1; }
for i in 0 1 2 3 4; do
  sentence=${lines[$((1 + 2 * i))]:-}
  translation=${lines[$((2 + 2 * i))]:-}
  [ -n "$sentence" ] && [ -n "$translation" ] || { echo "sentence $((i + 1)) without text or translation"; fail=1; }
done
[ -n "${lines[11]:-}" ] || { echo "no result text"; fail=1; }
for shot in lab_topics lab_sentence lab_compare lab_result; do
  [ -s "$shots/$shot.png" ] || { echo "no shot $shot"; fail=1; }
done
if [ "$fail" != 0 ]; then printf '%s\n' "$out"; cat "$work/err"; exit 1; fi
exit 0
