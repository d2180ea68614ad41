#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: a
# normal build, then one with AddressSanitizer and UndefinedBehaviorSanitizer.
# End-to-end tests run the real client under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
jobs="$(nproc)"

run_suite() {
  local dir="$1"
  (cd "$root/$dir" &&
   xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "== build (RelWithDebInfo)"
"$root/tools/build.sh" build
echo "== tests"
run_suite build

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
"$root/tools/build.sh" build-asan -DZY_SANITIZE=ON -DZY_BUILD_BENCH=OFF
echo "== tests (sanitizers)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan
