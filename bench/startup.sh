#!/usr/bin/env bash
# Start-up: time from exec to the first frame presented, and peak memory (RSS), as medians
# over several runs; headless, and in a real window (800 x 600) and full screen (1280 x 1024)
# under Xvfb with openbox when they are installed (a private display, so nothing else on the
# screen disturbs it).
# Usage: bench/startup.sh [PROGRAM] [RUNS] [program switches...]
#   PROGRAM defaults to build/kiv626/kiv626; its folder is the program folder used.
# The program prints the wall-clock time of its first present when KIV626_REPORT_FIRST_FRAME
# is set; the time before exec is taken with bash's built-in clock, so no fork is counted.
# Peak RSS comes from GNU time in separate runs, so its own exec does not count in the times.
# Run as root, every mode is measured twice: as root, and as a user would run it (uid and gid
# 65534 with a home of its own, after one warm-up run): libX11 keeps the keyboard's compose
# table in a cache for users but reads it afresh for root on every start.
set -euo pipefail
exe=${1:-build/kiv626/kiv626}
runs=${2:-15}
shift $(( $# > 2 ? 2 : $# ))
[ -x "$exe" ] || { echo "no program at $exe" >&2; exit 1; }

tmp=$(mktemp -d)
xpids=()
cleanup() {
  for p in "${xpids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
printf 'quit\n' > "$tmp/quit.txt"
export KIV626_SETTINGS="$tmp/settings.ini"   # never touch the user's settings
export KIV626_REPORT_FIRST_FRAME=1
export SDL_AUDIODRIVER=dummy

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
ms() { printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )); }

# Who runs the program: whoever runs this (no prefix), or a user (uid and gid 65534, see above).
as=()
settings=$KIV626_SETTINGS
who=""
# The user's start time is taken just before its exec, behind setpriv and env.
exec_timed() {
  if [ ${#as[@]} -eq 0 ]; then
    "$@"
  else
    "${as[@]}" bash -c 'printf "%s\n" "${EPOCHREALTIME/./}" >"$0"; exec "$@"' "$tmp/user/start" "$@"
  fi
}

# One mode: MODE-NAME then the program's arguments.
measure() {
  local name=$1
  shift
  local times=() rss=() cpu=() faults=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$settings"
    local start=${EPOCHREALTIME/./}
    exec_timed "$exe" --script "$tmp/quit.txt" "$@" 2>"$tmp/err" >/dev/null &
    local pid=$!
    # A run that hangs (a window never mapped) must not hang the benchmark.
    ( sleep 60; kill -9 "$pid" 2>/dev/null ) &
    local watchdog=$!
    wait "$pid" || true
    kill "$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    local frame
    frame=$(sed -n 's/^first-frame-unix-us \([0-9]*\)$/\1/p' "$tmp/err" | head -n1)
    if [ -z "$frame" ]; then
      echo "$name run $i: no first frame reported" >&2
      cat "$tmp/err" >&2
      exit 1
    fi
    [ ${#as[@]} -eq 0 ] || start=$(cat "$tmp/user/start")
    times+=($(( frame - start )))
  done
  if [ -x /usr/bin/time ]; then
    for ((i = 0; i < (runs + 2) / 3; i++)); do
      rm -f "$settings" "$tmp/user/rss"
      "${as[@]}" /usr/bin/time -f 'peak-rss-kib %M cpu-s %U %S faults %R' -o "$tmp/user/rss" timeout 60 "$exe" \
        --script "$tmp/quit.txt" "$@" 2>/dev/null >/dev/null || true
      rss+=($(sed -n 's/^peak-rss-kib \([0-9]*\) .*$/\1/p' "$tmp/user/rss"))
      faults+=($(sed -n 's/^peak-rss-kib .* faults \([0-9]*\)$/\1/p' "$tmp/user/rss"))
      # CPU time of the whole run (to its end): on a busy machine it says more than wall time.
      cpu+=($(awk '/^peak-rss-kib/ { printf "%d", ($4 + $5) * 1000000 }' "$tmp/user/rss"))
    done
  fi
  local sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  local med
  med=$(median "${times[@]}")
  printf '%-9s first frame (ms): min %s  median %s  max %s' "$name" "$(ms "${sorted[0]}")" \
    "$(ms "$med")" "$(ms "${sorted[$(( runs - 1 ))]}")"
  if [ ${#rss[@]} -gt 0 ]; then
    local r
    r=$(median "${rss[@]}")
    printf '   peak RSS (MiB): median %d.%d' $(( r / 1024 )) $(( r % 1024 * 10 / 1024 ))
    printf '   CPU to exit (ms): median %s' "$(ms "$(median "${cpu[@]}")")"
    printf '   page faults: median %s' "$(median "${faults[@]}")"
  fi
  printf '   goal 60 ms: %s%s\n' "$([ "$med" -lt 60000 ] && echo met || echo missed)" "$who"
  # Load-independent figures: instructions of a whole run (the second, with warm caches),
  # and the dynamic loader's share.
  if command -v valgrind >/dev/null; then
    local cg="$tmp/user/callgrind.out"
    for _ in 1 2; do
      rm -f "$settings" "$cg".*
      "${as[@]}" valgrind --tool=callgrind --callgrind-out-file="$cg.%p" "$exe" --script "$tmp/quit.txt" "$@" \
        >/dev/null 2>&1 || true
    done
    local total=0
    for f in "$cg".*; do
      total=$(( total + $(sed -n 's/^summary: \([0-9]*\)$/\1/p' "$f") ))
    done
    printf '%-9s instructions to exit (millions, callgrind): %d.%d' "$name" $(( total / 1000000 )) \
      $(( total % 1000000 / 100000 ))
  fi
  rm -f "$settings"
  local libs relocs
  libs=$(LD_TRACE_LOADED_OBJECTS=1 "$exe" 2>/dev/null | grep -c '=>' || true)
  relocs=$("${as[@]}" env LD_DEBUG=statistics "$exe" --script "$tmp/quit.txt" "$@" 2>&1 >/dev/null |
    sed -n 's/^.*final number of relocations: \([0-9]*\)$/\1/p' | tail -n1)
  printf '   libraries loaded: %s   relocations: %s%s\n' "$libs" "$relocs" "$who"
}

# Every mode, as whoever runs this and, under root, once more as a user.
measure_all() {
  local name=$1
  shift
  if [ "$(id -u)" -ne 0 ]; then
    measure "$name" "$@"
    return
  fi
  who="   (as root)"
  measure "$name" "$@"
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME
    -u XDG_DATA_HOME -u XCOMPOSECACHE HOME="$tmp/user/home" KIV626_SETTINGS="$tmp/user/settings.ini")
  settings=$tmp/user/settings.ini
  who="   (as a user)"
  if "${as[@]}" test -x "$exe"; then
    # The first start makes the user's caches (the compose table's among them).
    "${as[@]}" "$exe" --script "$tmp/quit.txt" "$@" >/dev/null 2>&1 || true
    measure "$name" "$@"
  else
    echo "$name as a user: skipped (uid 65534 cannot reach $exe)"
  fi
  as=()
  settings=$KIV626_SETTINGS
  who=""
}

mkdir -p "$tmp/user/home"
# The user reaches its files through the folder, and the program through its own.
chmod 755 "$tmp"
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$tmp/user"

printf 'runs: %d\n' "$runs"
SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 measure_all headless --headless "$@"

if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  display=""
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  if [ -n "$display" ]; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xpids+=($!)
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
    DISPLAY=$display openbox >/dev/null 2>&1 &
    xpids+=($!)
    # The window manager must own the screen before the first window comes, or the map
    # request can get lost while it starts.
    for _ in $(seq 200); do
      if command -v xprop >/dev/null; then
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      fi
      sleep 0.05
    done
    sleep 0.2
    DISPLAY=$display measure_all windowed window "$@"
    # The default: full screen, the page scaled to the screen with bars at the sides.
    DISPLAY=$display measure_all fullscr "$@"
  fi
else
  echo "windowed: skipped (Xvfb and openbox are not installed)"
fi

# What a bare exec costs on this machine right now (a loaded machine inflates everything).
base=()
for ((i = 0; i < runs; i++)); do
  start=${EPOCHREALTIME/./}
  /bin/true
  end=${EPOCHREALTIME/./}
  base+=($(( end - start )))
done
printf 'exec of /bin/true (ms): median %s\n' "$(ms "$(median "${base[@]}")")"
