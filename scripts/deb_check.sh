#!/usr/bin/env bash
# Builds the .deb from a build folder, shows what it holds, installs it with apt, starts the
# installed program headless as an ordinary user and removes the package again.
# It changes the system (apt): run it as root on a machine made for it, e.g. a fresh Debian 12.
# Usage: scripts/deb_check.sh [BUILD_DIR]   (default build/)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "deb_check.sh installs packages: run it as root"; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/kiv626_*.deb | head -1)
echo "== $deb"
dpkg-deb --info "$deb"
echo "== contents (folders and files outside share/kiv626/ and the first files of it)"
dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}' | grep -v '^\./usr/share/kiv626/.*/.\+' | head -40
echo "   ... $(dpkg-deb --contents "$deb" | wc -l) entries in all"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" && chown 65534:65534 "$tmp/home"
run() {  # script text, arguments
  printf "$1" > "$tmp/s.txt" && chmod 644 "$tmp/s.txt"
  shift
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    setpriv --reuid=65534 --regid=65534 --clear-groups kiv626 --headless --script "$tmp/s.txt" "$@"
}
out=$(run 'print moddir\n')
echo "== first start, module folder: $out"
[ "$out" = /usr/share/kiv626/mod/ ] || { echo "FAIL: the installed program did not find its folder"; exit 1; }
if [ -f /usr/share/kiv626/mod/626nederlands.kiv ]; then
  out=$(run 'print sprache\n' i=english 2>/dev/null)
  echo "== with an interface language: learning language $out, installed into the user's data folder:"
  ls "$tmp/home/.local/share/kiv626/obj"
  [ "$out" = nederlands ] || { echo "FAIL: the module was not installed"; exit 1; }
fi

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kiv626 >/dev/null
if [ -e /usr/share/kiv626 ] || [ -e /usr/bin/kiv626 ] || [ -e /usr/share/applications/kiv626.desktop ]; then
  echo "FAIL: files left after removal"; exit 1
fi
echo "deb: installed, started and removed cleanly"
