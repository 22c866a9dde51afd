#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and checks what a desktop needs of it: the
# program, its desktop entry and metainfo (validated by the desktop's own tools, with no hint),
# the icon at every size in the hicolor theme, the compressed manual page (rendered by man), the
# licence files, the installed program itself answering --version, and the scene files' media
# type with the example scenes.
# Usage: check_install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FALLO: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Every file in its place.
for f in bin/quorvane share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man1/quorvane.1.gz share/doc/quorvane/copyright share/doc/quorvane/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "falta $f"
done
[ -x "$prefix/bin/quorvane" ] || fail "bin/quorvane no es ejecutable"

# The icon at each size, of that size (width and height from the PNG header).
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "falta el icono de $size"
    continue
  fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
                  awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "el icono de $size mide $w x $h"
done

# The entry names the icon and the program that are installed.
desktop=$prefix/share/applications/$id.desktop
grep -qx "Icon=$id" "$desktop" || fail "la entrada no nombra el icono $id"
grep -q "^Exec=quorvane" "$desktop" || fail "la entrada no arranca quorvane"
grep -qx "Categories=Education;Physics;" "$desktop" || fail "categorías de la entrada"
# Not even a hint: the validator prints nothing at all.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
for want in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
            "<category>Education</category>" "<category>Science</category>" \
            "<content_rating type=\"oars-1.1\"" "<screenshot type=\"default\">" \
            "<release version=\"$version\"" \
            "<project_license>GPL-3.0-or-later</project_license>"; do
  grep -qF "$want" "$metainfo" || fail "la metainfo no lleva $want"
done

# The manual page renders and covers the command line and the settings.
MANWIDTH=100 man -l "$prefix/share/man/man1/quorvane.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man -l: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l avisa: $(cat "$work/man.err")"
for want in NOMBRE SINOPSIS --help --version -platform -style archivo \
            "Aplicaciones generadas con el Asistente para aplicaciones local/Quorvane.ini"; do
  grep -qF -- "$want" "$work/man.txt" || fail "la página de manual no menciona $want"
done
# Only the options that work are listed: the toolkit's window geometry option is ignored.
! grep -qF -- "-qwindowgeometry" "$work/man.txt" || fail "la página de manual lista -qwindowgeometry"
# Hyphenated as Spanish, whatever the language of the reader's system.
zcat "$prefix/share/man/man1/quorvane.1.gz" | grep -qx '\.hla es' ||
  fail "la página de manual no se divide como español"

# The licence: the copyright file in Debian's machine-readable format names it, and the changelog
# is compressed without a name or a time in it.
copyright=$prefix/share/doc/quorvane/copyright
head -1 "$copyright" | grep -qF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright no sigue el formato legible por máquina"
grep -qx "License: GPL-3+" "$copyright" || fail "copyright no nombra la GPL 3 o posterior"
gzip -t "$prefix/share/doc/quorvane/changelog.gz" || fail "changelog.gz no es gzip"
zcat "$prefix/share/doc/quorvane/changelog.gz" | head -1 | grep -qF "quorvane ($version)" ||
  fail "el changelog no empieza por la versión $version"

# The scene files' media type: the shared-mime-info package installed, the entry and the
# metainfo naming it, and the database built from the prefix knowing an example scene by its
# name and, renamed, by its first bytes alone. The examples are installed under the data folder.
scene_type=application/x-quorvane-scene
[ -f "$prefix/share/mime/packages/$id.xml" ] || fail "falta share/mime/packages/$id.xml"
grep -qx "MimeType=$scene_type;" "$desktop" || fail "la entrada no lleva MimeType=$scene_type;"
grep -qx "Exec=quorvane %f" "$desktop" || fail "la entrada no pasa el archivo con %f"
grep -qF "<mediatype>$scene_type</mediatype>" "$metainfo" || fail "la metainfo no lleva $scene_type"
examples=$prefix/share/quorvane/examples
for name in dipolo cargas-iguales condensador cuadrupolo carga-desviada; do
  [ -f "$examples/$name.qvn" ] || fail "falta el ejemplo $name.qvn"
done
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" >"$work/mime.log" 2>&1 ||
  fail "update-mime-database: $(cat "$work/mime.log")"
[ -s "$work/mime.log" ] && fail "update-mime-database avisa: $(cat "$work/mime.log")"
scene_type_of() { mimetype --brief --database="$prefix/share/mime" "$@"; }
got=$(scene_type_of "$examples/dipolo.qvn") || true
[ "$got" = "$scene_type" ] || fail "dipolo.qvn es de tipo «$got»"
cp "$examples/dipolo.qvn" "$work/escena-sin-extension"
got=$(scene_type_of --magic-only "$work/escena-sin-extension") || true
[ "$got" = "$scene_type" ] || fail "por su contenido, una escena es de tipo «$got»"
got=$(scene_type_of --describe --language=es "$examples/dipolo.qvn") || true
[ "$got" = "Escena de Quorvane" ] || fail "la descripción en español del tipo es «$got»"

# The installed program runs from the prefix.
out=$(cd "$work" && timeout 20 env QT_QPA_PLATFORM=offscreen HOME="$work" \
      XDG_CONFIG_HOME="$work/config" "$prefix/bin/quorvane" --version) ||
  fail "quorvane --version terminó con error"
[ "$out" = "Quorvane $version" ] || fail "quorvane --version escribió «$out»"

if [ "$failures" -ne 0 ]; then
  echo "$failures comprobaciones fallaron"
  exit 1
fi
echo "instalación correcta en $prefix"
