#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, then the memory tests once
# more in an optimised build. Without a display the tests run under a private
# Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build/sanitize
# CI fails on a warning; developer builds keep warnings as warnings.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEV_SANITIZE=ON -DEV_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The memory tests once more in an optimised build without the sanitizers:
# only there is the program's resident size the system allocator's (under
# AddressSanitizer the sanitizer's own allocator serves every block).
memory_build=build/memory
cmake -S . -B "$memory_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEV_BUILD_BENCHMARKS=OFF -DEV_WERROR=ON >/dev/null
cmake --build "$memory_build" -j"$(nproc)" --target tests_core tests_game

# The sanitizer and test environment (and why each part of it is there).
source tools/test-env.sh

# Runs a command under the display, or under a private Xvfb server when
# there is none.
under_display() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    # Our own authority file: xvfb-run then has no temporary folder of its own
    # to clean up, which could otherwise turn a passing run into a failure.
    # -noreset: the server would otherwise reset whenever its last client leaves,
    # and a test connecting at that moment fails to open the display.
    local xauth_dir status=0
    xauth_dir=$(mktemp -d)
    xvfb-run -a -f "$xauth_dir/Xauthority" -s "-screen 0 1920x1080x24 -noreset" "$@" || status=$?
    rm -rf "$xauth_dir"
    return "$status"
  fi
}

under_display ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
under_display "$memory_build/tests/tests_core" --gtest_filter='FreedMemory.*'
under_display "$memory_build/tests/tests_game" --gtest_filter='LongPlayMemory.*'
