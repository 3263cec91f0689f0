#!/usr/bin/env bash
# A long soak: MINUTES of random use (scripts/soak_script.py, one seed) of the built program
# with its content, headless. Samples the resident memory every 10 s and prints it, then the
# growth after the first minute. Fails on a crash or a sanitizer report.
# Usage: scripts/soak.sh MINUTES [PROGRAM_DIR] [SEED]
#   PROGRAM_DIR defaults to build/release/kiv626: long runs want a Release build
#   (cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release; cmake --build build/release).
set -uo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?minutes}
program_dir=$(realpath "${2:-build/release/kiv626}")
seed=${3:-$RANDOM}
[ -x "$program_dir/kiv626" ] && [ -f "$program_dir/hkiv/menu.htx" ] ||
  { echo "no program with content in $program_dir"; exit 1; }

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export KIV626_SETTINGS="$work/settings.ini" KIV626_SCREEN=800x600x24 KIV626_SEED=$seed
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan_suppressions.txt"
mkdir -p "$HOME" "$work/no_modules"
printf '[Software\\kiv\\kiv626]\nmod=s:%s\n' "$work/no_modules" > "$KIV626_SETTINGS"

python3 scripts/soak_script.py --seed "$seed" --seconds $((minutes * 60)) --program "$program_dir" \
  > "$work/soak.txt"
echo "soak: seed $seed, $minutes min, $(grep -vc '^wait\|^#' "$work/soak.txt") actions"
"$program_dir/kiv626" --headless --script "$work/soak.txt" i=english l=english n=ANNA window \
  >/dev/null 2>"$work/err" &
pid=$!
start=$SECONDS
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  if [ -n "$rss" ]; then
    samples+=("$((SECONDS - start)) $rss")
    awk -v t="$((SECONDS - start))" -v k="$rss" 'BEGIN { printf "%5d s  %8.1f MiB\n", t, k / 1024 }'
  fi
  # Ten seconds, or less when the program ends first.
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
done
wait "$pid"
status=$?
pid=
echo "soak: ran $((SECONDS - start)) s, exit code $status"
# Growth from the first sample after a minute to the last.
printf '%s\n' "${samples[@]}" | awk '$1 >= 60 && !base {base = $2; t0 = $1} {last = $2; t = $1}
  END { if (base) printf "soak: memory %.1f MiB at %d s, %.1f MiB at %d s: %+.1f MiB\n",
        base / 1024, t0, last / 1024, t, (last - base) / 1024 }'
if [ "$status" -ne 0 ] || grep -qE "Sanitizer|runtime error" "$work/err"; then
  grep -E -A30 "Sanitizer|runtime error" "$work/err" | head -60
  echo "soak: FAILED with seed $seed (scripts/soak_script.py --seed $seed --seconds $((minutes * 60)))"
  exit 1
fi
echo "soak: no fault"
