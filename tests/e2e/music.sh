#!/usr/bin/env bash
# Background music from a script: on, volume by command and by key, off; choosing folders in
# the window's own file chooser; bad folders (10,000 empty files, a damaged MP3, an empty
# folder, a "folder" that is a file) leave the music quiet with no crash.
# Usage: music.sh PROGRAM_DIR TESTS_SOURCE_DIR   (KEEP_SHOTS=folder keeps the shots)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"
shots=${KEEP_SHOTS:-$tmp}

python3 - "$prog" <<'PY'
import math, os, struct, sys
prog = sys.argv[1]
def tone(path, seconds, rate=22050):
    frames = int(rate * seconds)
    data = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                    for i in range(frames))
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
              b"data" + struct.pack("<I", len(data)))
    with open(path, "wb") as f:
        f.write(header + data)
# The mixer knows a sound by its content, so a WAV under an .mp3 name plays.
os.makedirs(prog + "/mp3")
tone(prog + "/mp3/one.mp3", 8)
tone(prog + "/mp3/two.mp3", 8)
os.makedirs(prog + "/tenthousand")
for i in range(10000):
    open("%s/tenthousand/t%05d.mp3" % (prog, i), "wb").close()
os.makedirs(prog + "/broken")
with open(prog + "/broken/broken.mp3", "wb") as f:
    f.write(b"\xff\xfb" + b"\x5a" * 4000)
os.makedirs(prog + "/empty")
open(prog + "/notafolder.mp3", "wb").close()
PY

cat > "$tmp/music.txt" <<SCRIPT
print mp3on
print mp3count
command mp3test
print mp3on
print mp3vol
command mp3vol-
command mp3vol-
print mp3vol
key Down
print mp3vol
command mp3vol+
print mp3vol
command mp3test
print mp3on
# ten thousand empty files: chosen in the chooser, nothing can play
command mp3dir
key Backspace
type t
key Return
shot $shots/music_chooser.png
key Return
print mp3count
command mp3test
wait 500
print mp3on
# a damaged MP3
command mp3dir
key Backspace
type b
key Return
key Return
print mp3count
command mp3test
wait 500
print mp3on
# an empty folder cannot be chosen: the chooser is left with Escape
command mp3dir
key Backspace
type e
key Return
key Return
key Escape
print mp3dir
SCRIPT
out=$("$prog/kiv626" --script "$tmp/music.txt" 2>"$tmp/err.txt") || fail "the program failed"
mapfile -t got <<< "$out"
want=(off 2 on -12 -16 -18 -16 off 10000 off 1 off "$prog/broken/")
for i in "${!want[@]}"; do
  [ "${got[$i]:-}" = "${want[$i]}" ] || fail "line $((i + 1)): expected '${want[$i]}', got '${got[$i]:-}'"
done
[ -s "$shots/music_chooser.png" ] || fail "no shot of the chooser"

# An empty music folder and a music "folder" that is a file, from the settings: the first
# plays nothing, the second is not taken and the program's own music folder stays.
printf 'command mp3test\nprint mp3on\nprint mp3count\nprint mp3dir\n' > "$tmp/bad.txt"
for case in "$prog/empty/|off 0 $prog/empty/" "$prog/notafolder.mp3|on 2 $prog/mp3/"; do
  folder=${case%%|*}
  printf '[Software\\kiv\\kiv626]\nmp3=s:%s\n' "$folder" > "$KIV626_SETTINGS"
  out=$("$prog/kiv626" --script "$tmp/bad.txt" 2>>"$tmp/err.txt") || fail "the program failed with $folder"
  [ "$(echo $out)" = "${case#*|}" ] || fail "$folder: expected '${case#*|}', got '$(echo $out)'"
done

if [ "$failures" -ne 0 ]; then printf '%s\n' "$out"; cat "$tmp/err.txt"; exit 1; fi
echo "e2e music: all checks passed"
