#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# installs what is missing. Runs apt through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libglfw3-dev libyaml-cpp-dev libspdlog-dev libfmt-dev libglm-dev
  libstb-dev libtinyobjloader-dev libimgui-dev
  libbullet-dev libopenal-dev libopenal1 libsndfile1-dev
  python3-glad libgtest-dev libgmock-dev libbenchmark-dev
  fonts-open-sans zenity
  libx11-dev xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0 mesa-utils
)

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
