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

# The sanitizer and test environment (and why each part of it is there).
source tools/test-env.sh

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
