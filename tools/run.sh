#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it from the
# repository root, where it finds config.yaml and assets/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
exec "$build/EmberVigil"
