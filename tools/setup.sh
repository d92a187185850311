#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running the programs need, when missing;
# with --tests also those the tests, the fuzzer, the screenshots and the package check need.
# Usage: tools/setup.sh [--tests]
set -euo pipefail

# Building and running.
packages=(cmake ninja-build g++ qt6-base-dev
          qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-translations-l10n
          qt6-tools-dev qt6-l10n-tools
          fonts-liberation libcli11-dev nlohmann-json3-dev)
if [ "${1-}" = "--tests" ]; then
  packages+=(clang libgtest-dev libclang-rt-14-dev
             xvfb xauth x11-apps x11-utils netpbm xdotool
             time bc
             lintian desktop-file-utils appstream librsvg2-bin poppler-utils dpkg-dev file man-db)
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--tests]" >&2
  exit 2
fi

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
