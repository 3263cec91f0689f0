#!/usr/bin/env bash
# Installs the build into a temporary prefix, as on a fresh root, and starts the installed
# program headless as an ordinary user: it finds its content in share/kiv626/ through the
# bin/ link, and installs the waiting module into the user's data folder, since it may not
# write below the prefix.
# Usage: install.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -u
program_dir=$1
build_dir=$(dirname "$program_dir")
[ -x "$program_dir/kiv626" ] || { echo "no program at $program_dir"; exit 1; }
[ -f "$build_dir/cmake_install.cmake" ] || { echo "no install rules in $build_dir"; exit 1; }

tmp=$(mktemp -d)
chmod 755 "$tmp"
cleanup() { chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"; }
[ -n "${KEEP_TMP:-}" ] || trap cleanup EXIT
prefix="$tmp/root/usr"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

cmake --install "$build_dir" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }
share="$prefix/share/kiv626"
[ -x "$share/kiv626" ] || fail "no executable in share/kiv626"
[ -L "$prefix/bin/kiv626" ] || fail "bin/kiv626 is not a link"
[ "$(readlink -f "$prefix/bin/kiv626")" = "$(readlink -f "$share/kiv626")" ] || fail "bin/kiv626 does not lead to the program"
[ -f "$prefix/share/applications/kiv626.desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/scalable/apps/kiv626.svg" ] || fail "no icon"
grep -q '^Exec=kiv626$' "$prefix/share/applications/kiv626.desktop" || fail "desktop entry does not start kiv626"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/kiv626.desktop" || fail "desktop entry not valid"
fi

# An ordinary user, who cannot write below the prefix.
chmod -R a-w "$prefix"
home="$tmp/home"
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() {  # script-file [args...]
  local script=$1; shift
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "${as_user[@]}" "$prefix/bin/kiv626" --headless --script "$script" "$@"
}
printf 'print moddir\n' > "$tmp/first.txt"
chmod 644 "$tmp/first.txt"
out=$(run "$tmp/first.txt" 2>"$tmp/first.err") || { cat "$tmp/first.err"; fail "the installed program did not start"; }
[ "$out" = "$share/mod/" ] || fail "module folder '$out', expected '$share/mod/'"

if [ -f "$share/hkiv/nolang.htx" ] && [ -f "$share/mod/626nederlands.kiv" ] && [ -f "$share/interface/english.txt" ]; then
  printf 'command languages\nprint langs\n' > "$tmp/module.txt"
  chmod 644 "$tmp/module.txt"
  out=$(run "$tmp/module.txt" i=english 2>"$tmp/module.err") || { cat "$tmp/module.err"; fail "start with the module"; }
  [ -f "$home/data/kiv626/obj/nederlands.txt" ] || fail "module not installed into the user's data folder"
  [ -d "$home/data/kiv626/obj/nederlands/voc" ] || fail "module sounds not in the user's data folder"
  expect_contains "$out" "nederlands" "the languages page after the install"
  if grep -q 'flags=0x10' "$tmp/module.err"; then cat "$tmp/module.err"; fail "an error was shown"; fi

  # "register" offers the launchers (headless answers yes); the options page's "unshort"
  # removes them again.
  mkdir -p "$home/Desktop"
  [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$home/Desktop"
  run "$tmp/module.txt" i=english register >/dev/null 2>&1 || fail "start with register"
  for launcher in "$home/Desktop/kiv626.desktop" "$home/data/applications/kiv626.desktop"; do
    grep -q "^Exec=\"$share/kiv626\"$" "$launcher" 2>/dev/null || fail "no launcher $launcher for the installed program"
  done
  printf 'command unshort\n' > "$tmp/unshort.txt"
  chmod 644 "$tmp/unshort.txt"
  run "$tmp/unshort.txt" i=english >/dev/null 2>&1 || fail "start for unshort"
  [ ! -e "$home/Desktop/kiv626.desktop" ] && [ ! -e "$home/data/applications/kiv626.desktop" ] || fail "launchers left after unshort"
else
  echo "no content in the build: module install from the prefix not tried"
fi

[ "$failures" -eq 0 ] && echo "install: all passed"
exit "$failures"
