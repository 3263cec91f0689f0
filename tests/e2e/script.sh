#!/usr/bin/env bash
# Runs the built program headless with scripts in a temporary program folder made from
# fixtures: start pages, interface texts, one learning language and an object file.
# Usage: script.sh PROGRAM_DIR TESTS_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
make_fixture_program "$@"

# --help and --version print and end with 0.
out=$("$prog/kiv626" --version) || fail "--version exit code"
expect_contains "$out" "kiv626 " "--version"
out=$("$prog/kiv626" --help) || fail "--help exit code"
expect_contains "$out" "--script" "--help"

# First start: the welcome page offers the interface languages by their greetings.
cat > "$tmp/first.txt" <<SCRIPT
print welcome
print moddir
command intl=english.txt,startup
print sprache
print langs
key F5
wait 20
type anna
key Return
command name
print user
shot $tmp/first.png
SCRIPT
out=$(timeout 60 "$prog/kiv626" --headless --script "$tmp/first.txt" 2>"$tmp/first.err")
rc=$?
[ $rc -eq 0 ] || fail "first run exit code $rc: $(cat "$tmp/first.err")"
mapfile -t lines <<<"$out"
expect_contains "${lines[0]:-}" 'intl=english.txt,startup">Welcome</a>' "welcome list"
expect_contains "${lines[0]:-}" 'intl=deutsch.txt,startup">Willkommen</a>' "welcome list"
case "${lines[0]:-}" in *broken*) fail "a file without welcome= was offered" ;; esac
[ "${lines[1]:-}" = "$prog/mod/" ] || fail "moddir: '${lines[1]:-}'"
[ "${lines[2]:-}" = "Spanish" ] || fail "sprache: '${lines[2]:-}'"
expect_contains "${lines[3]:-}" '<font color=#999999>' "langs"
[ "${lines[4]:-}" = "Anonymous" ] || fail "user: '${lines[4]:-}'"
[ -s "$tmp/first.png" ] || fail "no screenshot"
head -c 8 "$tmp/first.png" | od -An -c | grep -q 'P   N   G' || fail "screenshot is not a PNG"

# The settings were written back at exit.
settings=$(cat "$tmp/settings.ini" 2>/dev/null)
expect_contains "$settings" "interface=" "settings"
expect_contains "$settings" "english" "settings"
expect_contains "$settings" "Window=" "settings (F5 chose window mode)"

# Second start: the stored interface language skips the welcome page.
printf 'print welcome\nprint sprache\nprint interface\ncommand interface\nprint interface\nquit\nprint never\n' > "$tmp/second.txt"
out=$(timeout 60 "$prog/kiv626" --headless --script "$tmp/second.txt" 2>"$tmp/second.err")
rc=$?
[ $rc -eq 0 ] || fail "second run exit code $rc"
mapfile -t lines <<<"$out"
[ "${lines[0]:-}" = "" ] || fail "welcome list on the second start"
[ "${lines[1]:-}" = "Spanish" ] || fail "second sprache: '${lines[1]:-}'"
expect_contains "${lines[3]:-}" '<u>english</u>' "options list"
[ "${#lines[@]}" -eq 4 ] || fail "lines after quit were run: $out"

# A script line that cannot be understood: reported with its number, exit code 2.
printf 'print user\nfly 1 2\n' > "$tmp/bad.txt"
timeout 60 "$prog/kiv626" --headless --script "$tmp/bad.txt" >/dev/null 2>"$tmp/bad.err"
rc=$?
[ $rc -eq 2 ] || fail "bad script exit code $rc"
expect_contains "$(cat "$tmp/bad.err")" "script line 2" "bad script message"

# Missing page: the box is printed, the program goes on.
printf 'answer ok\nshow nothere.htx\nprint sprache\n' > "$tmp/missing.txt"
out=$(timeout 60 "$prog/kiv626" --headless --script "$tmp/missing.txt" 2>"$tmp/missing.err")
rc=$?
[ $rc -eq 0 ] || fail "missing page exit code $rc"
expect_contains "$(cat "$tmp/missing.err")" "nothere.htx" "missing page box"
[ "$out" = "Spanish" ] || fail "after missing page: '$out'"

# Screens the program cannot use: a message in the interface language, no window, nothing
# written; before any language was chosen the message is in English.
printf 'quit\n' > "$tmp/quit.txt"
for screen in 640x480x24:err_res:"The screen is too small|800 x 600 are needed":"screen is too small" \
              1024x768x8:err_col:"Too few colours":"too few colours"; do
  size=${screen%%:*}
  rest=${screen#*:*:}
  text=${rest%:*}
  english=${rest##*:}
  cp "$tmp/settings.ini" "$tmp/settings.before"
  KIV626_SCREEN=$size timeout 60 "$prog/kiv626" --headless --script "$tmp/quit.txt" >/dev/null 2>"$tmp/screen.err"
  rc=$?
  [ $rc -eq 1 ] || fail "screen $size: exit code $rc"
  expect_contains "$(cat "$tmp/screen.err")" "$text" "screen $size message"
  cmp -s "$tmp/settings.ini" "$tmp/settings.before" || fail "screen $size: settings were written"
  KIV626_SETTINGS="$tmp/fresh.ini" KIV626_SCREEN=$size timeout 60 "$prog/kiv626" --headless \
    --script "$tmp/quit.txt" >/dev/null 2>"$tmp/screen.err"
  rc=$?
  [ $rc -eq 1 ] || fail "screen $size without language: exit code $rc"
  expect_contains "$(cat "$tmp/screen.err")" "$english" "screen $size without language"
  [ -e "$tmp/fresh.ini" ] && fail "screen $size without language: settings file created"
done

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "e2e script: all checks passed"
