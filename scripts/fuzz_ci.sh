#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (installing clang and its fuzzer runtime when they
# are missing) and runs every target SECONDS long on its corpus in fuzz/corpus/, as tests of
# the label "fuzz"; each prints the inputs it executed. Fails on a crash, a leak or a hang.
# Usage: scripts/fuzz_ci.sh [SECONDS]   (default 60; build folder: build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

# Whether clang can link a libFuzzer program here.
fuzzer_links() {
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    > "$probe/probe.cpp"
  clang++ -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

if ! command -v clang++ >/dev/null || ! fuzzer_links; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
  # The fuzzer and sanitizer runtimes of the clang just installed (libclang-rt-14-dev on Debian 12).
  major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    "libclang-rt-$major-dev"
  fuzzer_links || { echo "clang cannot link a libFuzzer program"; exit 1; }
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKIV_FUZZ=ON -DKIV_SANITIZE=ON \
  -DKIV_TESTS=OFF -DKIV_CONTENT=OFF -DKIV_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/fuzz

export FUZZ_SECONDS=$seconds
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/fuzz/fuzz -L fuzz --verbose
