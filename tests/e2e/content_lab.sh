#!/usr/bin/env bash
# The language lab and the recorder with the built content: open the lab from the menu's
# command, pick a topic, go through five sentences with their translations, record from
# SDL's dummy capture device and play it back (shots of the waveforms), then one sentence in
# dictation mode answered right and the result page.
# usage: content_lab.sh PROGRAM_DIR TESTS_SOURCE_DIR   (KEEP_SHOTS=folder keeps the shots)
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/hkiv/labor.htx" ] && [ -x "$program_dir/kiv626" ] || { echo "no content built in $program_dir"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
content_surroundings

# The steps up to the dictation sentence; with KIV626_SEED fixed, every run picks the same
# sentences, so a first run can read the solution that the second one types.
export KIV626_SEED=626
prefix() {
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
  echo "command +diktat"
  echo "command labnext"
  echo "wait 200"
}
run() {
  "$program_dir/kiv626" --headless --script "$1" window l=english 2>"$work/err" || {
    echo "the program failed:"; cat "$work/err"; exit 1; }
}

{ prefix; echo "print lsg"; } > "$work/solution.txt"
out=$(run "$work/solution.txt")
mapfile -t lines <<< "$out"
solution=${lines[11]:-}
[ -n "$solution" ] || { echo "no dictation solution"; printf '%s\n' "$out"; exit 1; }
# The field shows the end punctuation selected: typing the sentence replaces it.
typed=$solution

{
  prefix
  echo "shot $shots/lab_dictation.png"
  echo "click 500 179"
  echo "type $typed"
  echo "wait 100"
  echo "shot $shots/lab_dictation_typed.png"
  echo "key Return"
  echo "wait 300"
  echo "print LabErgebnis"
  echo "print LabSatz"
  echo "shot $shots/lab_result.png"
} > "$work/lab.txt"
out=$(run "$work/lab.txt")
mapfile -t lines <<< "$out"
fail=0
[ -n "${lines[0]:-}" ] || { echo "no topic name"; fail=1; }
for i in 0 1 2 3 4; do
  sentence=${lines[$((1 + 2 * i))]:-}
  translation=${lines[$((2 + 2 * i))]:-}
  [ -n "$sentence" ] && [ -n "$translation" ] || { echo "sentence $((i + 1)) without text or translation"; fail=1; }
done
[ "${lines[11]:-}" = "Well done!" ] || { echo "the dictation '$typed' was not judged right: '${lines[11]:-}'"; fail=1; }
for shot in lab_topics lab_sentence lab_compare lab_dictation lab_dictation_typed lab_result; do
  [ -s "$shots/$shot.png" ] || { echo "no shot $shot"; fail=1; }
done

# The plain recorder page with record and compare: a lab sentence read aloud is the model;
# SDL's disk driver plays the part of the microphone with a spoken-like tone.
python3 - "$work/voice.raw" <<'PY'
import math, struct, sys
rate, out = 44100, []
out += [0] * (rate // 4)  # a quarter second before the voice starts
for i in range(int(rate * 1.2)):
    t = i / rate
    envelope = math.sin(math.pi * t / 1.2)
    out.append(int(16000 * envelope * math.sin(2 * math.pi * 180 * t) * (0.6 + 0.4 * math.sin(2 * math.pi * 3 * t))))
out += [0] * (rate * 2)
open(sys.argv[1], "wb").write(b"".join(struct.pack("<h", v) for v in out))
PY
{
  echo "command intl=english.txt"
  echo "command lab,+autoread,-diktat,labnext"
  echo "wait 300"
  echo "command exitlab,recorder"
  echo "show recorder.htx"
  echo "wait 200"
  echo "print recword"
  echo "click 178 224"
  echo "wait 1800"
  echo "click 178 224"
  echo "wait 200"
  echo "click 178 328"
  echo "wait 300"
  echo "shot $shots/recorder_compare.png"
} > "$work/recorder.txt"
out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$work/voice.raw" SDL_DISKAUDIOFILE=/dev/null \
      "$program_dir/kiv626" --headless --script "$work/recorder.txt" window l=english 2>"$work/err") || {
  echo "the program failed on the recorder page:"; cat "$work/err"; fail=1; }
[ -n "$out" ] || { echo "no model word on the recorder page"; fail=1; }
[ -s "$shots/recorder_compare.png" ] || { echo "no shot recorder_compare"; fail=1; }
if [ "$fail" != 0 ]; then printf '%s\n' "$out"; cat "$work/err"; exit 1; fi
exit 0
