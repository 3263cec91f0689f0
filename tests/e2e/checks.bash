# Shared by the end-to-end scripts (sourced; not a test itself): counting failures.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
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
