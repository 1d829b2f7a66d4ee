#!/usr/bin/env bash
# Installs every Debian package needed to build, run, test and demo the queue board.
# Idempotent: packages already present are skipped; the package index is refreshed once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev file desktop-file-utils
  lintian appstream man-db debootstrap
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6network6 libqt6sql6
  libgl1-mesa-dev
  qt6-charts-dev libqt6opengl6-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libturbojpeg0-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils libxcb1-dev imagemagick libvips-tools openssl python3
  fonts-dejavu-core fonts-liberation
  libopencv-dev libopencv-contrib-dev opencv-data
  opencv-doc python3-skimage python-matplotlib-data
  libespeak-ng-dev espeak-ng-data qt6-multimedia-dev libqt6multimedia6 sox
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev chromium
)

# One query for all of them: a query per package costs seconds on every run.
missing=()
declare -A instalado=()
while read -r nome estado; do
  [ "$estado" = "installed" ] && instalado["$nome"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
for p in "${PACKAGES[@]}"; do
  [ -n "${instalado[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # The Firebird server package asks for a SYSDBA password; leave it to our own scripts.
  echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections || true
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
