# Shared by the end-to-end scripts (sourced; not a test itself): counting failures.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Prints the lines of a shot check and counts each "FAIL ..." line among them as a failure.
count_check_failures() {  # checks-output
  echo "$1"
  local line
  while IFS= read -r line; do
    case "$line" in FAIL*) fail "${line#FAIL }" ;; esac
  done <<< "$1"
}
expect_contains() {  # haystack needle what
  case "$1" in *"$2"*) ;; *) fail "$3: expected '$2' in: $1" ;; esac
}

# The fixture program of the page scripts in $tmp/prog (tmp and prog are set): the start pages
# of tests/data/app, interface texts, a Spanish word file and a small object file. Sets
# program_dir, tests_dir, exe, fixtures from the script's arguments; ends with 1 when the
# program is missing.
make_fixture_program() {
  set -u
  program_dir=$1
  tests_dir=$2
  exe="$program_dir/kiv626"
  fixtures="$tests_dir/data/app"
  [ -x "$exe" ] || { echo "no program at $exe"; exit 1; }

  tmp=$(mktemp -d)
  [ -n "${KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
  prog="$tmp/prog"
  mkdir -p "$prog/hkiv" "$prog/interface" "$prog/obj/Spanish/voc" "$prog/mod"
  cp "$exe" "$prog/kiv626"
  cp "$fixtures"/interface/*.txt "$prog/interface/"
  printf 'cat=gato\r\ndog=perro; can\r\n' > "$prog/obj/Spanish.txt"
  python3 - "$fixtures/hkiv" "$prog" <<'PY'
import os, sys, zlib
src, prog = sys.argv[1], sys.argv[2]
for name in os.listdir(src):
    if name.endswith(".txt"):
        with open(os.path.join(src, name), "rb") as f:
            data = f.read()
        with open(os.path.join(prog, "hkiv", name[:-4] + ".htx"), "wb") as f:
            f.write(zlib.compress(data))
entries = [b"ID=cat", b"IM=cat.jpg", b"CL=animal", b"ID=dog", b"CL=animal; pet"]
with open(os.path.join(prog, "kiv.626"), "wb") as f:
    f.write(zlib.compress(b"".join(e + b"\0" for e in entries)))
PY

  export KIV626_SETTINGS="$tmp/settings.ini"
  export XDG_DATA_HOME="$tmp/data"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
}

# png_count FILE LEFT TOP RIGHT BOTTOM EXPRESSION: how many pixels of the rectangle of an
# 8-bit RGB screenshot make the Python expression over r, g, b true.
png_count() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")" "$@" <<'PY'
import sys
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[1])
from png_rows import read_png
path, left, top, right, bottom, expr = sys.argv[2], *map(int, sys.argv[3:7]), sys.argv[7]
rows = read_png(path)
test = compile(expr, "expression", "eval")
count = 0
for y in range(max(top, 0), min(bottom, len(rows))):
    row = rows[y]
    for x in range(max(left, 0), min(right, len(row))):
        r, g, b = row[x]
        count += bool(eval(test, {}, {"r": r, "g": g, "b": b}))
print(count)
PY
}

# content_surroundings: what every script that runs the built content needs: a work folder
# ($work, removed at the end; shots in $shots or KEEP_SHOTS), settings without modules, an
# 800 x 600 screen and SDL's offscreen and dummy drivers.
content_surroundings() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  shots=${KEEP_SHOTS:-$work}
  export KIV626_SETTINGS="$work/settings.ini" KIV626_SCREEN=800x600x24
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
  mkdir -p "$work/no_modules"
  printf '[Software\\kiv\\kiv626]\nmod=s:%s\n' "$work/no_modules" > "$KIV626_SETTINGS"
}

# content_game_setup SECONDS: those surroundings for the game scripts (program_dir set), with
# English as interface and learning language, the word sounds' folder $voc, and run SCRIPT,
# which prints what the script prints and fails on a bad exit code, a run longer than SECONDS
# or an unexpected message box.
content_game_setup() {
  run_seconds=$1
  content_surroundings
  voc="$program_dir/obj/english/voc/"
  run() {  # script-file -> stdout
    local out
    out=$(timeout "$run_seconds" "$program_dir/kiv626" --headless --script "$1" i=english l=english \
          n=ANNA window 2>"$work/err") || { fail "$1: exit code $?: $(cat "$work/err")"; }
    grep -q "message box" "$work/err" && fail "$1: unexpected message: $(cat "$work/err")"
    printf '%s\n' "$out"
  }
}
