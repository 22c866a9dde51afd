#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing, and
# creates the system user that the end-to-end test's Wayland compositor runs as (sway refuses to
# run as root). Runs apt-get and useradd as root, or through sudo for another user.
set -euo pipefail

packages=(g++ cmake make qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev
          libbenchmark-dev libxcb1-dev xvfb xauth xdotool x11-apps x11-utils fonts-dejavu-core
          openbox xfwm4 dbus desktop-file-utils appstream man-db dpkg-dev lintian libfile-mimeinfo-perl
          at-spi2-core python3-pyatspi clang-format
          sway grim wtype weston qt6-wayland libwayland-dev wayland-protocols pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
if ((${#missing[@]})); then
  echo "Instalando paquetes que faltan: ${missing[*]}"
  # Another package manager holding the lock (an automatic update, say) is waited for.
  lock_wait=(-o DPkg::Lock::Timeout=600)
  "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -qq \
    "${missing[@]}" >/dev/null
fi

# The end-to-end test's Wayland leg runs sway, the program and its tools as this user when the
# test itself runs as root.
if ! getent passwd quorvane-e2e >/dev/null; then
  echo "Creando el usuario de sistema quorvane-e2e"
  "${sudo_cmd[@]}" useradd --system --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin quorvane-e2e
fi
