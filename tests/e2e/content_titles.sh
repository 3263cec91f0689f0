#!/usr/bin/env bash
# The title of every exercise series stands on one line in its band, in every interface
# language: a title that wraps pushes its second line out of the band's foot, where white
# letters then show (or are cut off below it). The menu's greeting keeps a name of thirty
# letters (the longest the name page takes) inside its band, and a score table keeps such a
# name on its row, clear of the date. KEEP_SHOTS=FOLDER keeps the shots.
# usage: content_titles.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/kiv.626" ] && [ -x "$program_dir/kiv626" ] && [ -d "$program_dir/interface" ] ||
  { echo "no content built in $program_dir"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

content_surroundings
mapfile -t series < <(cd "$program_dir/hkiv" && ls series_en_*.kiv 2>/dev/null)
[ "${#series[@]}" -gt 0 ] || { echo "no exercise series in $program_dir/hkiv"; exit 77; }

checked=0
for interface in "$program_dir"/interface/*.txt; do
  language=$(basename "$interface" .txt)
  script="$work/titles.txt"
  : > "$script"
  printf 'shot %s/%s_menu.png\n' "$shots" "$language" >> "$script"
  for file in "${series[@]}"; do
    printf 'show %s\nwait 50\nshot %s/%s_%s.png\n' "$file" "$shots" "$language" "${file%.kiv}" >> "$script"
  done
  timeout 120 "$program_dir/kiv626" --headless --script "$script" "i=$language" l=english \
    n=MAXIMILIANO-ALEJANDRO-GONZALEZ window >/dev/null 2>"$work/err" ||
    fail "$language: exit code $?: $(cat "$work/err")"
  # The menu's band is 72 pixels high; below it, white letters would stand on the light page.
  spilled=$(png_count "$shots/${language}_menu.png" 0 72 500 86 'min(r, g, b) > 250')
  [ "$spilled" = "0" ] || fail "$language: the menu's greeting runs out of its band"
  for file in "${series[@]}"; do
    shot="$shots/${language}_${file%.kiv}.png"
    [ -s "$shot" ] || { fail "$language: no shot of $file"; continue; }
    # The band is 64 pixels high; one line of title ends well above its last twelve rows.
    light=$(png_count "$shot" 0 52 584 64 'r > 200 and g > 200 and b > 200')
    [ "$light" = "0" ] || fail "$language: the title of $file does not fit on one line"
    checked=$((checked + 1))
  done
done
[ "$checked" -gt 0 ] || fail "no title checked"

# A score table with a thirty-letter name on the third row (the values a game publishes),
# the other rows as a fresh installation has them.
long_name="Anna Lena Maria Sophie Mueller"
{
  printf '<html><define'
  for rank in 1 2 3 4 5 6 7 8 9 10; do
    name="*kiv" date="&nbsp;"
    [ "$rank" = 3 ] && name=$long_name date="15.12.2026"
    printf ' $highs%d="%d" $highn%d="%s" $highd%d="%s"' "$rank" $((110 - rank * 10)) "$rank" "$name" "$rank" "$date"
  done
  printf '></html>\n'
} > "$work/scores.htm"
printf 'show %s\nshow ramscore.htx\nwait 50\nshot %s/score.png\n' "$work/scores.htm" "$shots" > "$work/score.txt"
timeout 120 "$program_dir/kiv626" --headless --script "$work/score.txt" i=english l=english n=Anna \
  window >/dev/null 2>"$work/err" || fail "score table: exit code $?: $(cat "$work/err")"
# Rows are 30 pixels apart from y 144 in a white card that ends at y 504: the ten rows end
# above y 440, and the date column starts at x 610.
pushed=$(png_count "$shots/score.png" 80 444 720 500 'max(r, g, b) < 128')
[ "$pushed" = "0" ] || fail "score table: a long name pushes rows below the tenth"
into_date=$(png_count "$shots/score.png" 590 204 609 230 'max(r, g, b) < 128')
[ "$into_date" = "0" ] || fail "score table: a thirty-letter name runs into the date column"
dated=$(png_count "$shots/score.png" 610 204 720 230 'max(r, g, b) < 128')
[ "$dated" != "0" ] || fail "score table: the date of the third row is missing"
[ "$failures" -eq 0 ] && echo "titles: the greeting, $checked series titles and a long score name fit"
exit "$failures"
