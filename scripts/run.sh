#!/usr/bin/env bash
# Sets up the machine, builds Quorvane in Release and starts it. Without a display it starts the
# program inside a virtual X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF
cmake --build build/release --target quorvane -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla: Quorvane se inicia dentro de Xvfb."
  exec xvfb-run -a -s "-screen 0 1600x1200x24" build/release/app/quorvane "$@"
fi
exec build/release/app/quorvane "$@"
