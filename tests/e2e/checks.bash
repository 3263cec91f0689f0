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

# png_count FILE LEFT TOP RIGHT BOTTOM EXPRESSION: how many pixels of the rectangle of an
# 8-bit RGB screenshot make the Python expression over r, g, b true.
png_count() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, left, top, right, bottom, expr = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
data = open(path, "rb").read()
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour == 2, "not 8-bit RGB"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b, c = prev[i], prev[i - 3] if i >= 3 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
test = compile(expr, "expression", "eval")
count = 0
for y in range(max(top, 0), min(bottom, height)):
    for x in range(max(left, 0), min(right, width)):
        r, g, b = rows[y][3 * x:3 * x + 3]
        count += bool(eval(test, {}, {"r": r, "g": g, "b": b}))
print(count)
PY
}
