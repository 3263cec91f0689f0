#!/usr/bin/env bash
# The games as a learner reaches them with the built content: a word trip from the menu, from
# the "Word trip" link and from a right click on a picture of a learning page (the sound file
# played is printed), a memory game played to its end with the score page, the gap game
# played by dragging, and Hangman won and lost by clicked and typed letters, to its score
# page. Each run leaves a shot; KEEP_SHOTS=FOLDER keeps them for looking at.
# usage: content_games.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/hkiv/trip.htx" ] && [ -f "$program_dir/kiv.626" ] && [ -x "$program_dir/kiv626" ] ||
  { echo "no content built in $program_dir"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

content_game_setup 120

# A played word: "FILE playing|stopped", FILE one of the learning language's word sounds.
expect_word_sound() {  # line what
  case "$1" in
    "$voc"*.mp3\ *|"$voc"*.wav\ *) ;;
    *) fail "$2: expected a word sound of $voc, got '$1'" ;;
  esac
}

# ---- word trips ----
# The trip board is 3 x 3 pictures of 240 x 160 from (10, 10), 270 and 180 apart; a left click
# says the word, a right click travels to it.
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
shot $shots/trip_menu.png
show learn_fruit.htx
wait 300
click 750 559
wait 600
click 400 270
wait 100
sound
shot $shots/trip_link.png
show learn_fruit.htx
wait 300
rclick 100 215
wait 600
click 400 270
wait 100
sound
key backspace
wait 300
shot $shots/trip_right.png
SCRIPT
mapfile -t lines < <(run "$work/trip.txt")
[ "${#lines[@]}" -eq 4 ] || fail "trip: expected 4 lines, got: ${lines[*]}"
# The menu has no link where the board's first picture is: a word means the board is shown.
expect_word_sound "${lines[0]:-}" "menu trip, left click"
expect_word_sound "${lines[1]:-}" "menu trip after a move"
expect_word_sound "${lines[2]:-}" "Word trip link"
# Right click on the apple: the trip is centred on it, so the middle picture says "apple".
expect_contains "${lines[3]:-}" "apple" "right click on the apple"
expect_word_sound "${lines[3]:-}" "right click on the apple"
for shot in trip_menu trip_link trip_right; do
  [ -s "$shots/$shot.png" ] || fail "no shot $shot"
done

# ---- memory ----
# The same seed deals the same board twice: the first run turns every card by command and
# hears which word each one is; the second plays the pairs by clicking, to the score page.
export KIV626_SEED=626
{
  echo "click 345 364"
  echo "wait 300"
  echo "print ramscore"
  for x in 0 1 2 3 4 5; do for y in 0 1 2 3 4 5; do
    echo "command mem=$x/$y"
    # A command may let pending lines run inside it; the wait lets the card speak first.
    echo "wait 30"
    echo "sound"
  done; done
} > "$work/explore.txt"
mapfile -t heard < <(run "$work/explore.txt")
[ "${heard[0]:-}" = "0" ] || fail "memory: the board was not shown: '${heard[0]:-}'"
# A card says one of its object's words, chosen at random: the word file names the object.
declare -A object_of=()
while IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in \#*|'') continue ;; esac
  id=${line%%=*}
  IFS=';' read -ra variants <<<"${line#*=}"
  for word in "${variants[@]}"; do
    word=${word# }
    [ -n "$word" ] && object_of[$word]=$id
  done
done < "$program_dir/obj/english.txt"
declare -A first_card=()
pairs=()
i=1
for x in 0 1 2 3 4 5; do for y in 0 1 2 3 4 5; do
  file=${heard[$i]% *}
  i=$((i + 1))
  word=${file##*/}
  word=${word%.*}
  file=${object_of[$word]:-$word}
  if [ -n "${first_card[$file]:-}" ]; then
    pairs+=("${first_card[$file]} $x/$y")
  else
    first_card[$file]="$x/$y"
  fi
done; done
[ "${#pairs[@]}" -eq 18 ] || fail "memory: expected 18 pairs, heard: ${heard[*]}"

card_xy() { echo "$((70 + 132 * ${1%/*})) $((50 + 88 * ${1#*/}))"; }
{
  echo "click 345 364"
  echo "wait 300"
  for pair in "${pairs[@]}"; do
    echo "click $(card_xy "${pair% *}")"
    echo "wait 300"
    echo "click $(card_xy "${pair#* }")"
    echo "wait 500"
    [ "$pair" = "${pairs[0]}" ] && echo "shot $shots/memory_pair.png"
    echo "click 300 250"
    echo "wait 500"
    echo "print ramscore"
  done
  echo "shot $shots/memory_board.png"
  echo "click 720 568"
  echo "wait 1000"
  for rank in 1 2 3 4 5 6 7 8 9 10; do
    echo "print highs$rank"
    echo "print highn$rank"
  done
  echo "shot $shots/memory_score.png"
} > "$work/play.txt"
mapfile -t played < <(run "$work/play.txt")
[ "${#played[@]}" -eq 38 ] || fail "memory play: expected 38 lines, got: ${played[*]}"
# Each found pair shows its page; a click on the picture goes back to the board, one more.
for ((k = 0; k < 18; ++k)); do
  [ "${played[$k]:-}" = "$((k + 1))" ] || fail "memory: pair $k (${pairs[$k]:-}): score '${played[$k]:-}'"
done
# The list shows the new entry marked, with its score and the learner's name.
entry=""
for ((k = 18; k < 38; k += 2)); do
  case "${played[$((k + 1))]:-}" in *ANNA*) entry="${played[$k]:-} ${played[$((k + 1))]}" ;; esac
done
expect_contains "$entry" "18" "memory: the new high score"
expect_contains "$entry" "<inv>" "memory: the new high score is marked"
# The pair's picture lies on its white card: right of the card the panel's colour shows
# (one of four light greys, each channel 0xDD or 0xEE).
beside=$(png_count "$shots/memory_pair.png" 670 130 780 430 'not {r, g, b} <= {0xDD, 0xEE}')
[ "$beside" = "0" ] || fail "memory: the pair's picture reaches past its card ($beside pixels)"
for shot in memory_board memory_score memory_pair; do
  [ -s "$shots/$shot.png" ] || fail "no shot $shot"
done
settings=$(cat "$KIV626_SETTINGS")
expect_contains "$settings" 'kiv626\english\ram]' "memory: high scores stored"

# ---- gaps ----
# Six pictures in two rows with a gap under each (from (45, 178), 270 and 220 apart); the six
# blocks wait below in three columns from (70, 440), 230 and 30 apart. Every block is tried on
# every gap: a wrong gap sends it home, its own keeps it and says the word.
block_xy() { echo "$((75 + 230 * ($1 % 3))) $((445 + 30 * ($1 / 3)))"; }
gap_xy() { echo "$((50 + 270 * ($1 % 3))) $((183 + 220 * ($1 / 3)))"; }
{
  echo "click 357 182"
  echo "wait 800"
  for b in 0 1 2 3 4 5; do for g in 0 1 2 3 4 5; do
    echo "drag $(block_xy $b) $(gap_xy $g)"
    echo "wait 100"
    echo "sound"
  done; done
  # The last word solves the page: its feedback runs before the board is looked at again.
  echo "wait 2500"
  echo "shot $shots/gaps_done.png"
  # A placed word makes its picture speak.
  echo "click 130 100"
  echo "wait 200"
  echo "sound"
} > "$work/gaps.txt"
mapfile -t gap_sounds < <(run "$work/gaps.txt")
[ "${#gap_sounds[@]}" -eq 37 ] || fail "gaps: expected 37 lines, got ${#gap_sounds[@]}: ${gap_sounds[*]}"
placed=$(printf '%s\n' "${gap_sounds[@]:0:36}" | grep "^$voc" | sed 's/ [a-z]*$//' | sort -u | wc -l)
# The sixth word is cut short by the sound of the solved page.
solved=$(printf '%s\n' "${gap_sounds[@]:0:36}" | grep -c "/sound/right.mp3" || true)
[ "$placed" -ge 5 ] && [ "$solved" -ge 1 ] ||
  fail "gaps: expected the words placed and the page solved, heard $placed words: ${gap_sounds[*]}"
expect_word_sound "${gap_sounds[36]:-}" "gaps: a click on a picture with its word placed"
[ -s "$shots/gaps_done.png" ] || fail "no shot gaps_done"

# ---- Hangman ----
# The letters lie in two rows of 13 at fixed places (a monospaced face), 38 pixels apart from
# x 171, at y 433 and 481. The same seed draws the same words: a first run gives both words up
# to learn them, the second wins the first word (half the letters clicked, half typed) and
# loses the second, then ends the game on the score page.
letter_xy() {  # letter A..Z
  local i=$(( $(printf '%d' "'$1") - 65 ))
  echo "$((171 + 38 * (i % 13))) $((433 + 48 * (i / 13)))"
}
word_of() { sed 's/<[^>]*>//g' <<<"$1"; }
{
  echo "click 352 463"
  echo "wait 600"
  echo "command hmgiveup"
  echo "wait 300"
  echo "print hangman"
  echo "command hmcont"
  echo "wait 300"
  echo "command hmgiveup"
  echo "wait 300"
  echo "print hangman"
} > "$work/hm_words.txt"
mapfile -t revealed < <(run "$work/hm_words.txt")
first=$(word_of "${revealed[0]:-}")
second=$(word_of "${revealed[1]:-}")
[ -n "$first" ] && [ -n "$second" ] || fail "hangman: the words given up were not shown: ${revealed[*]}"
upper() { tr 'a-z' 'A-Z' <<<"$1"; }
hits=$(upper "$first" | grep -o '[A-Z]' | sort -u | tr -d '\n')
misses=$(printf '%s\n' {A..Z} | grep -v "[$(upper "$second")]" | head -6 | tr -d '\n')
{
  echo "click 352 463"
  echo "wait 600"
  for ((k = 0; k < ${#hits}; ++k)); do
    letter=${hits:$k:1}
    if ((k % 2 == 0)); then echo "click $(letter_xy "$letter")"; else echo "key $letter"; fi
    echo "wait 150"
  done
  echo "wait 300"
  echo "print level"
  echo "print hangman"
  echo "shot $shots/hangman_won.png"
  echo "click 656 178"
  echo "wait 500"
  for ((k = 0; k < 6; ++k)); do
    letter=${misses:$k:1}
    if ((k % 2 == 0)); then echo "key $letter"; else echo "click $(letter_xy "$letter")"; fi
    echo "wait 150"
  done
  echo "wait 300"
  echo "print level"
  echo "print hangman"
  echo "shot $shots/hangman_lost.png"
  echo "click 656 199"
  echo "wait 800"
  for rank in 1 2 3 4 5 6 7 8 9 10; do
    echo "print highs$rank"
    echo "print highn$rank"
  done
  echo "shot $shots/hangman_score.png"
} > "$work/hm_play.txt"
mapfile -t hm < <(run "$work/hm_play.txt")
[ "${#hm[@]}" -eq 24 ] || fail "hangman: expected 24 lines, got: ${hm[*]}"
case "${hm[0]:-}" in -1|-2) ;; *) fail "hangman: '$first' not won: level '${hm[0]:-}'" ;; esac
[ "$(word_of "${hm[1]:-}")" = "$first" ] || fail "hangman: the won word shows '${hm[1]:-}', not '$first'"
[ "${hm[2]:-}" = "0" ] || fail "hangman: '$second' not lost: level '${hm[2]:-}'"
expect_contains "${hm[3]:-}" "<+bad>" "hangman: the lost word marks its missing letters"
entry=""
for ((k = 4; k < 24; k += 2)); do
  case "${hm[$((k + 1))]:-}" in *ANNA*) entry="${hm[$k]:-} ${hm[$((k + 1))]}" ;; esac
done
expect_contains "$entry" "<inv>" "hangman: the new high score is marked"
for shot in hangman_won hangman_lost hangman_score; do
  [ -s "$shots/$shot.png" ] || fail "no shot $shot"
done
expect_contains "$(cat "$KIV626_SETTINGS")" 'kiv626\english\hm]' "hangman: high scores stored"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e games: all checks passed"
