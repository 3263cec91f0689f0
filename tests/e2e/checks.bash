# Shared by the end-to-end scripts (sourced; not a test itself): counting failures.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_contains() {  # haystack needle what
  case "$1" in *"$2"*) ;; *) fail "$3: expected '$2' in: $1" ;; esac
}
