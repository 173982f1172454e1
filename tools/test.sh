#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test. Without a display the tests
# run under a private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build/sanitize
# CI fails on a warning; developer builds keep warnings as warnings.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEV_SANITIZE=ON -DEV_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The test launcher (tools/rerun-on-lsan-tracer-crash.sh) adds what keeps the
# leak checker's exit-time tracer from crashing.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No sound device is needed: OpenAL Soft falls back to its null output.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-pulse,alsa,null}"
# llvmpipe renders on the calling thread: the tests run many processes at once
# anyway, and LeakSanitizer's exit-time scan is safer with fewer threads alive.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# Mesa's shader disk cache runs a thread of its own that LeakSanitizer's
# exit-time scan trips over under load; the tests gain nothing from the cache.
export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"

run_tests=(ctest --test-dir "$build" --output-on-failure -j"$(nproc)")
if [ -n "${DISPLAY:-}" ]; then
  "${run_tests[@]}"
else
  # Our own authority file: xvfb-run then has no temporary folder of its own
  # to clean up, which could otherwise turn a passing run into a failure.
  # -noreset: the server would otherwise reset whenever its last client leaves,
  # and a test connecting at that moment fails to open the display.
  xauth_dir=$(mktemp -d)
  trap 'rm -rf "$xauth_dir"' EXIT
  xvfb-run -a -f "$xauth_dir/Xauthority" -s "-screen 0 1920x1080x24 -noreset" "${run_tests[@]}"
fi
