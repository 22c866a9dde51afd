#!/usr/bin/env bash
# Installs the Debian packages that are missing, as root or through sudo for another user.
#   scripts/setup.sh         everything that building, running and testing need (the test
#                            command's set), and the system user that the end-to-end test's Wayland
#                            compositor runs as (sway refuses to run as root);
#   scripts/setup.sh --run   only what building and running the program need (the run command's
#                            set): the compiler, CMake, Qt and its Spanish words, fonts, and Xvfb
#                            when there is no display (neither DISPLAY nor WAYLAND_DISPLAY set).
set -euo pipefail

# Building and running.
run_packages=(g++ cmake make qt6-base-dev libxcb1-dev qt6-translations-l10n qt6-wayland
              fonts-dejavu-core)
# Starting the program without a display, inside a virtual X server (xvfb-run needs xauth).
headless_packages=(xvfb xauth)
# Testing, checking and measuring: the tests' libraries, the formatter, the X11 and Wayland
# desktops of the end-to-end tests with their tools, the screen reader's bus, the install and
# package checks.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang-format
               xdotool x11-apps x11-utils openbox xfwm4 dbus
               sway grim wtype weston mutter libwayland-dev wayland-protocols pkg-config
               at-spi2-core python3-pyatspi
               desktop-file-utils appstream man-db dpkg-dev lintian libfile-mimeinfo-perl)

case "${1:-}" in
  --run)
    packages=("${run_packages[@]}")
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      packages+=("${headless_packages[@]}")
    fi
    ;;
  "") packages=("${run_packages[@]}" "${headless_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "uso: scripts/setup.sh [--run]" >&2
    exit 2
    ;;
esac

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
# test itself runs as root. Only the test set needs it.
if [ "${1:-}" != --run ] && ! getent passwd quorvane-e2e >/dev/null; then
  echo "Creando el usuario de sistema quorvane-e2e"
  "${sudo_cmd[@]}" useradd --system --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin quorvane-e2e
fi
