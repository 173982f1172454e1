#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: it only
# installs what is missing. Runs apt through sudo when not root.
#
#   tools/setup.sh        everything: the game, its tests and benchmarks, the tools
#   tools/setup.sh game   only what building and playing the game needs (tools/run.sh)
set -euo pipefail

# To build and run the game.
game_packages=(
  build-essential cmake ninja-build pkg-config
  libglfw3-dev libyaml-cpp-dev libspdlog-dev libfmt-dev libglm-dev
  libstb-dev libtinyobjloader-dev libimgui-dev libfreetype-dev
  libbullet-dev libopenal-dev libopenal1 libsndfile1-dev
  python3-glad fonts-open-sans zenity
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)
# Besides, to develop it: the tests (under Xvfb) and the benchmarks;
# fonts-cantarell for the font tests' OpenType fonts of CFF outlines.
development_packages=(
  git libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xauth mesa-utils fonts-cantarell
)

case "${1:-all}" in
  game) packages=("${game_packages[@]}") ;;
  all) packages=("${game_packages[@]}" "${development_packages[@]}") ;;
  *)
    echo "usage: tools/setup.sh [game|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
