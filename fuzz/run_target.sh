#!/usr/bin/env bash
# Runs one libFuzzer target for FUZZ_SECONDS (default 60) on its checked-in corpus; what it
# finds goes to a scratch folder, never into the corpus. Prints the inputs executed; a crash,
# leak or hang fails with the input kept under ARTIFACTS.
# Usage: run_target.sh TARGET_EXE CORPUS_DIR ARTIFACTS_DIR SUPPRESSIONS
set -uo pipefail
exe=$1 corpus=$2 artifacts=$3 suppressions=$4
seconds=${FUZZ_SECONDS:-60}
name=$(basename "$exe")
[ -d "$corpus" ] || { echo "$name: no corpus at $corpus"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts" "$scratch/found"
log="$scratch/log"
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A slow input is a fault too (-timeout), but no single input gets the whole run.
"$exe" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$scratch/found" "$corpus" >"$log" 2>&1 </dev/null
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
found=$(find "$scratch/found" -type f | wc -l)
echo "$name: ${runs:-?} inputs in $seconds s, corpus $(find "$corpus" -type f | wc -l) files + $found new"
if [ "$status" -ne 0 ]; then
  grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$log" | head -20
  tail -40 "$log"
  echo "$name: FAILED (exit $status); the input is in $artifacts/ - once mended, add it to $corpus/"
  exit 1
fi
