#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Runs apt-get as root, or through sudo for another user.
set -euo pipefail

packages=(g++ cmake make qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev
          libbenchmark-dev libxcb1-dev xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core
          openbox xfwm4 dbus desktop-file-utils appstream man-db dpkg-dev lintian libfile-mimeinfo-perl
          at-spi2-core python3-pyatspi clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instalando paquetes que faltan: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
