#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the optimised game (and
# nothing else: no tests, benchmarks or tools) and starts it from the
# repository root, where it finds config.yaml and assets/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh game

build=build/release
echo "Building the game in $build; the first build takes a few minutes, later ones only rebuild what changed."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEV_BUILD_TESTS=OFF -DEV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target EmberVigil -j"$(nproc)"
exec "$build/EmberVigil"
