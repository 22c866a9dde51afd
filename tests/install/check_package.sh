#!/usr/bin/env bash
# Builds the Debian package from the built tree with CPack and checks its control fields (the
# dependencies are computed from the program's libraries), its contents, and that lintian finds
# nothing to report on it.
# Usage: check_package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FALLO: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work" -maxdepth 1 -name 'quorvane_*.deb')
[ -n "$deb" ] || { echo "cpack no hizo ningún paquete"; cat "$work/cpack.log"; exit 1; }

dpkg-deb -I "$deb" >"$work/info.txt"
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files.txt"
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = quorvane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] || fail "sin Maintainer"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
grep -q "^ Description: simulador interactivo de electrostática" "$work/info.txt" ||
  fail "sin descripción"
grep -q "^  .*líneas equipotenciales" "$work/info.txt" || fail "sin descripción larga"

# Dependencies computed from the program's libraries, each with a version.
depends=$(field Depends)
tr ',' '\n' <<<"$depends" | sed 's/^ *//' >"$work/depends.txt"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  grep -qE "^$(sed 's/+/\\+/g' <<<"$lib") \(>= [0-9][^)]*\)$" "$work/depends.txt" ||
    fail "Depends no lleva $lib con su versión: $depends"
done

for f in ./usr/bin/quorvane ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man1/quorvane.1.gz \
         ./usr/share/doc/quorvane/copyright ./usr/share/doc/quorvane/changelog.gz \
         ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  grep -qxF "$f" "$work/files.txt" || fail "el paquete no lleva $f"
done

# lintian prints nothing: no error, no warning. (Run as root it says so first, on its own line.)
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.txt" 2>&1 || true
  grep -vx "running with root privileges is not recommended!" "$work/lintian.txt" \
    >"$work/lintian-tags.txt" || true
  [ ! -s "$work/lintian-tags.txt" ] || fail "lintian: $(cat "$work/lintian-tags.txt")"
else
  fail "lintian no está instalado (scripts/setup.sh lo instala)"
fi

if [ "$failures" -ne 0 ]; then
  cat "$work/info.txt"
  echo "$failures comprobaciones fallaron"
  exit 1
fi
echo "paquete correcto: Depends: $depends"
