#!/usr/bin/env bash
# Runs one test program (the sanitized build's test launcher).
#
# LeakSanitizer checks for leaks at exit from a tracer thread that stops the
# process; now and then, under load, that tracer crashes on its own ("Tracer
# caught signal 11" followed by "LeakSanitizer has encountered a fatal
# error"). That is a fault of the sanitizer runtime, not a leak and not the
# test: the test's body has already run. Such a run is repeated once; so is a
# run that failed because a program the test started (the game, whose output a
# failing test prints) met the same crash. Anything else -- a leak report, a
# failed assertion, a crash in our code, a second tracer crash -- fails as it
# is.
set -uo pipefail

# The sanitizer and test environment, for every sanitized test run however
# it is started (tools/test.sh, or ctest by hand); it also switches off the
# known cause of that crash (see the file).
source "$(dirname "${BASH_SOURCE[0]}")/test-env.sh"

stdout_copy=$(mktemp)
stderr_copy=$(mktemp)
trap 'rm -f "$stdout_copy" "$stderr_copy"' EXIT

for attempt in 1 2; do
  # Each stream keeps its own way out (test discovery reads stdout alone) and
  # is copied on the side. With pipefail the group's status is the program's.
  { "$@" 2>&1 1>&3 3>&- | tee "$stderr_copy" >&2; } 3>&1 | tee "$stdout_copy"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] ||
     ! grep -q "Tracer caught signal" "$stdout_copy" "$stderr_copy" ||
     ! grep -q "LeakSanitizer has encountered a fatal error" "$stdout_copy" "$stderr_copy"; then
    exit "$status"
  fi
  echo "note: LeakSanitizer's exit-time tracer crashed (not a leak report); running the test once more" >&2
done
