#!/usr/bin/env bash
# Installs what building and running need when any of it is missing (scripts/setup.sh --run),
# builds the program in Release and starts it, passing on its own arguments. A Release build
# tree already there is reused, the test command's (build/test) first, and only the program's
# target is built in it; otherwise the program is configured and built in build/release. Without
# a display it starts the program inside a virtual X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --run

# A tree configured from this source folder, in Release, without a sanitizer and with the
# interface, can build the program as the user runs it.
usable_tree() {
  local cache=$1/CMakeCache.txt src
  [ -f "$cache" ] || return 1
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  [ -n "$src" ] && [ "$(realpath -- "$src" 2>/dev/null)" = "$(pwd -P)" ] &&
    grep -qxF "CMAKE_BUILD_TYPE:STRING=Release" "$cache" &&
    ! grep -q "^QUORVANE_SANITIZE:STRING=." "$cache" &&
    ! grep -qxF "QUORVANE_WITH_UI:BOOL=OFF" "$cache"
}
build=
for tree in build/test build/release; do
  if usable_tree "$tree"; then
    build=$tree
    break
  fi
done
if [ -z "$build" ]; then
  build=build/release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVANE_WITH_UI=ON -DQUORVANE_SANITIZE= \
        -DQUORVANE_BUILD_TESTS=OFF
fi
echo "Compilando Quorvane en $build"
cmake --build "$build" --target quorvane -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla: Quorvane se inicia dentro de Xvfb."
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$build/app/quorvane" "$@"
fi
exec "$build/app/quorvane" "$@"
