#!/usr/bin/env bash
# Music switched on and off several times leaves nothing behind: the thread that starts a
# track gives SDL's data for it back. Runs only in the sanitizer build, with LeakSanitizer on.
# Usage: music_leaks.sh PROGRAM_DIR TESTS_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"
grep -qa __asan_init "$exe" || { echo "not a sanitizer build: skipped"; exit 77; }

python3 - "$prog" <<'PY'
import math, os, struct, sys
prog = sys.argv[1]
rate, frames = 22050, 22050 * 4
data = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                for i in range(frames))
# The mixer knows a sound by its content, so a WAV under an .mp3 name plays.
os.makedirs(prog + "/mp3")
with open(prog + "/mp3/tone.mp3", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
            b"data" + struct.pack("<I", len(data)) + data)
PY

{
  for _ in 1 2 3; do printf 'command mp3test\nwait 500\nprint mp3on\ncommand mp3test\nprint mp3on\n'; done
} > "$tmp/toggle.txt"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$tests_dir/../fuzz/lsan_suppressions.txt"
out=$("$prog/kiv626" --headless --script "$tmp/toggle.txt" 2>"$tmp/err.txt")
status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q "LeakSanitizer" "$tmp/err.txt" && fail "leaks reported"
[ "$(echo $out)" = "on off on off on off" ] || fail "music states: '$(echo $out)'"

if [ "$failures" -ne 0 ]; then cat "$tmp/err.txt"; exit 1; fi
echo "e2e music_leaks: all checks passed"
