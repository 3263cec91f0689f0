#!/usr/bin/env bash
# A new learner's first minute with the built content: after choosing the interface
# language and typing a name, the menu must send the learner on to the choice of the
# language to learn (instead of silently keeping the first language), and only once.
# usage: content_first_minute.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -uo pipefail
program_dir=${1:?program folder}
[ -f "$program_dir/hkiv/menu.htx" ] && [ -x "$program_dir/kiv626" ] || { echo "no content built in $program_dir"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KIV626_SETTINGS="$work/settings.ini" KIV626_SCREEN=800x600x24
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
# The modules shipped in mod/ are offered at the first start as well; they have their own
# check (module_start.sh), and installing one here would change the built folder.
mkdir -p "$work/no_modules"
printf '[Software\\kiv\\kiv626]\nmod=s:%s\n' "$work/no_modules" > "$KIV626_SETTINGS"

cat > "$work/first.txt" <<SCRIPT
command intl=english.txt
command startup
wait 200
print firstrun
command name
wait 800
shot $work/after_name.png
print firstrun
print langs
show menu.htx
wait 800
shot $work/menu.png
SCRIPT
out=$("$program_dir/kiv626" --headless --script "$work/first.txt" window 2>"$work/err") || {
  echo "the program failed:"; cat "$work/err"; exit 1; }
# The name sets "firstrun" (the name page itself does not: its way back must not send the
# learner on), the menu then jumps to the language page, which clears it, so the menu asks
# once. The list offers every language as a link: the one chosen in advance too.
mapfile -t lines <<<"$out"
if [ "${#lines[@]}" -ne 3 ] || [ -n "${lines[0]}" ] || [ -n "${lines[1]}" ]; then
  echo "first minute: expected the language question after the name, got:"; printf '%s\n' "$out"
  cat "$work/err"; exit 1
fi
if cmp -s "$work/after_name.png" "$work/menu.png"; then
  echo "first minute: after the name the menu stayed instead of asking for the language"
  cat "$work/err"; exit 1
fi
langs=${lines[2]:-}
if [[ "$langs" != *"[lang="* || "$langs" == *"<u>"* ]]; then
  echo "first minute: every language must be a link to choose, got: $langs"
  cat "$work/err"; exit 1
fi
if grep -q "message box" "$work/err"; then
  echo "first minute: unexpected messages:"; cat "$work/err"; exit 1
fi
exit 0
