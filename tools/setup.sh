#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang qt6-base-dev libgtest-dev
          qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-translations-l10n
          xvfb xauth fonts-liberation libclang-rt-14-dev
          x11-apps x11-utils netpbm
          time bc libcli11-dev nlohmann-json3-dev
          lintian desktop-file-utils appstream librsvg2-bin poppler-utils dpkg-dev file man-db)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
