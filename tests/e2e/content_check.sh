#!/usr/bin/env bash
# Checks the built program folder's content: pictures and symbols of every object, the
# sound of every word, page links and pictures, and the interface texts pages insert.
# usage: content_check.sh PROGRAM_DIR TESTS_SOURCE_DIR
set -euo pipefail
program_dir=${1:?program folder}
tests_dir=${2:?tests source folder}
checker="$tests_dir/../content/tools/check_content.py"

if [ ! -f "$program_dir/kiv.626" ]; then
  echo "content_check: $program_dir has no content (configure with KIV_CONTENT=ON and build the content target)"
  exit 77
fi
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" -B "$checker" "$program_dir"
