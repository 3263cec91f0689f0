#!/usr/bin/env bash
# A minute of random use with the built content (scripts/soak_script.py: clicks, drags, keys,
# typed text, pages and game commands), then the seeds that once failed, each a shorter run.
# Nothing may crash, and in the sanitizer build nothing may be reported: AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer are all on for these runs.
# Usage: soak.sh PROGRAM_DIR TESTS_SOURCE_DIR   (SOAK_SECONDS=N changes the minute)
set -uo pipefail
program_dir=${1:?program folder}
tests_dir=${2:?tests folder}
[ -f "$program_dir/hkiv/menu.htx" ] && [ -f "$program_dir/kiv.626" ] && [ -x "$program_dir/kiv626" ] ||
  { echo "no content built in $program_dir"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
content_surroundings
# Shortcuts, modules and settings stay in the work folder.
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$tests_dir/../fuzz/lsan_suppressions.txt"
generator="$tests_dir/../scripts/soak_script.py"

soak() {  # seed seconds-of-waits
  local seed=$1 seconds=$2 status
  python3 "$generator" --seed "$seed" --seconds "$seconds" --program "$program_dir" > "$work/soak$seed.txt"
  cp "$KIV626_SETTINGS.start" "$KIV626_SETTINGS"
  KIV626_SEED=$seed timeout -k 10 $((seconds * 6 + 60)) "$program_dir/kiv626" --headless \
    --script "$work/soak$seed.txt" i=english l=english n=ANNA window >/dev/null 2>"$work/err$seed"
  status=$?
  if [ "$status" -ne 0 ] || grep -qE "Sanitizer|runtime error" "$work/err$seed"; then
    fail "seed $seed: exit code $status"
    grep -E -A30 "Sanitizer|runtime error" "$work/err$seed" | head -60
    echo "(scripts/soak_script.py --seed $seed --seconds $seconds makes the script)"
  else
    echo "seed $seed: $(grep -vc '^wait\|^#' "$work/soak$seed.txt") actions, no fault"
  fi
}

cp "$KIV626_SETTINGS" "$KIV626_SETTINGS.start"
soak 626 "${SOAK_SECONDS:-40}"
# Seeds that once failed.
while read -r seed seconds; do
  [ -n "$seed" ] && [ "${seed:0:1}" != "#" ] && soak "$seed" "$seconds"
done < "$(dirname "${BASH_SOURCE[0]}")/soak_seeds.txt"

[ "$failures" -eq 0 ] || exit 1
echo "e2e soak: all checks passed"
