#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libbullet-dev libsdl2-dev nlohmann-json3-dev
  libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev libglm-dev libstb-dev
  libcli11-dev libegl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core xvfb xauth xdotool x11-utils clang-format libexpat1-dev desktop-file-utils
  appstream man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "setup.sh: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
