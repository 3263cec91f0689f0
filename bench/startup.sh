#!/usr/bin/env bash
# Start-up time: from exec to the first frame presented, headless, over several runs.
# Usage: bench/startup.sh [PROGRAM] [RUNS] [program switches...]
#   PROGRAM defaults to build/kiv626/kiv626; its folder is the program folder used.
# The program prints the wall-clock time of its first present when KIV626_REPORT_FIRST_FRAME
# is set; the time before exec is taken with bash's built-in clock, so no fork is counted.
set -euo pipefail
exe=${1:-build/kiv626/kiv626}
runs=${2:-15}
shift $(( $# > 2 ? 2 : $# ))
[ -x "$exe" ] || { echo "no program at $exe" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'quit\n' > "$tmp/quit.txt"
export KIV626_SETTINGS="$tmp/settings.ini"   # never touch the user's settings
export KIV626_REPORT_FIRST_FRAME=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0

times=()
for ((i = 0; i < runs; i++)); do
  rm -f "$KIV626_SETTINGS"
  start=${EPOCHREALTIME/./}
  "$exe" --headless --script "$tmp/quit.txt" "$@" 2>"$tmp/err" >/dev/null || true
  frame=$(sed -n 's/^first-frame-unix-us \([0-9]*\)$/\1/p' "$tmp/err" | head -n1)
  if [ -z "$frame" ]; then
    echo "run $i: no first frame reported" >&2
    cat "$tmp/err" >&2
    exit 1
  fi
  times+=($(( frame - start )))
done

# What a bare exec costs on this machine right now (a loaded machine inflates everything).
base=()
for ((i = 0; i < runs; i++)); do
  start=${EPOCHREALTIME/./}
  /bin/true
  end=${EPOCHREALTIME/./}
  base+=($(( end - start )))
done
bsorted=($(printf '%s\n' "${base[@]}" | sort -n))
bmedian=${bsorted[$(( runs / 2 ))]}

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
printf 'runs: %d\n' "$runs"
printf 'first frame (ms): min %d.%03d  median %d.%03d  max %d.%03d\n' \
  $((sorted[0] / 1000)) $((sorted[0] % 1000)) $((median / 1000)) $((median % 1000)) \
  $((sorted[runs - 1] / 1000)) $((sorted[runs - 1] % 1000))
printf 'exec of /bin/true (ms): median %d.%03d\n' $((bmedian / 1000)) $((bmedian % 1000))
printf 'goal: under 60 ms: %s\n' "$([ "$median" -lt 60000 ] && echo met || echo missed)"
