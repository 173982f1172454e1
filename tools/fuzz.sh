#!/usr/bin/env bash
# Builds the fuzz harnesses (tests/fuzz) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer and fuzzes each one for the
# given number of seconds (default 60), starting from its seed corpus. New
# inputs go to build/fuzz/corpus/<harness>; an input that makes a harness fail
# is kept as build/fuzz/crashes/<harness>-*. Harnesses that need OpenGL run
# under a private Xvfb when there is no display.
#
#   tools/fuzz.sh [seconds] [harness...]      e.g. tools/fuzz.sh 20 SceneFile Obj
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEV_SANITIZE=ON -DEV_FUZZ=ON >/dev/null
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in tests/fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    harnesses+=("${name%Fuzz}")
  done
fi
targets=()
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
nice cmake --build "$build" -j4 --target "${targets[@]}"

# The tests' sanitizer environment (tools/test-env.sh), with errors ending
# the harness by abort, which libFuzzer catches to keep the input.
source tools/test-env.sh
export ASAN_OPTIONS="$ASAN_OPTIONS:abort_on_error=1"

# The longest input each harness is given: the scene harness must hold the
# whole start scene (its game blocks stand at the end); the decoders take
# small pictures and sounds whole; the font atlas the shipped fonts whole.
max_len() {
  case $1 in
    FontAtlas) echo 262144 ;;
    SceneFile | ImageFile | SoundDecoder) echo 32768 ;;
    *) echo 8192 ;;
  esac
}

mkdir -p "$build/crashes"
failed=()
run() {
  local name=$1
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: $seconds s"
  # The seed corpus and the repository's own files (tests/fuzz/seeds.txt) are
  # read; new inputs are written to the build's own corpus.
  local seeds=() pattern
  for pattern in $(awk -v name="$name" '$1 == name { $1 = ""; print }' tests/fuzz/seeds.txt); do
    seeds+=($pattern)
  done
  local seed_dirs=()
  [ -d "tests/fuzz/corpus/$name" ] && seed_dirs+=("tests/fuzz/corpus/$name")
  local seed_files
  seed_files=$(IFS=,; echo "${seeds[*]}")
  if ! "$build/tests/fuzz/fuzz_$name" "$corpus" "${seed_dirs[@]}" ${seed_files:+-seed_inputs="$seed_files"} \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$(max_len "$name")" \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 2>&1 |
      grep -E "DONE|stat::average|ERROR|SUMMARY|Test unit written|deadly signal|==[0-9]+==" ; then
    :
  fi
  if compgen -G "$build/crashes/$name-*" >/dev/null; then
    failed+=("$name")
  fi
}

if [ -z "${DISPLAY:-}" ] && [ -z "${EV_FUZZ_IN_XVFB:-}" ]; then
  # Re-run this script under Xvfb (the GL harnesses need a display).
  EV_FUZZ_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$0" "$seconds" "${harnesses[@]}"
fi
for name in "${harnesses[@]}"; do run "$name"; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "inputs that made a harness fail (in $build/crashes): ${failed[*]}"
  exit 1
fi
echo "no failures"
