#!/usr/bin/env bash
# Takes the README's screenshot: starts the built program in Xvfb, builds a small scene with
# synthetic input (two charges, equipotential lines, field arrows, a falling mobile charge) and
# writes docs/screenshot.png. Run scripts/run.sh or scripts/test.sh once first to build.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "screenshot.sh needs ImageMagick: apt-get install imagemagick"; exit 1; }
program=${1:-build/release/app/quorvane}
[ -x "$program" ] || program=build/test/app/quorvane
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb :93 -screen 0 1440x900x24 -nolisten tcp & xvfb=$!
sleep 1
export DISPLAY=:93 QUORVANE_LAYOUT_FILE=$work/layout.txt HOME=$work XDG_CONFIG_HOME=$work/config
"$program" & app=$!
for _ in $(seq 100); do grep -q '^end' "$work/layout.txt" 2>/dev/null && break; sleep 0.1; done
sleep 3

read -r _ vx vy _ _ < <(grep '^view' "$work/layout.txt")
button() { grep "^button $1 " "$work/layout.txt" | awk '{print $3, $4}'; }
click_button() { xdotool mousemove $(button "$1") click 1; sleep 0.3; }
# A world point (10000 units to 1400 pixels, y up) clicked on the view.
click_world() {
  xdotool mousemove $((vx + $1 * 14 / 100)) $((vy + (10000 - $2) * 14 / 100)) click 1; sleep 0.3
}

click_button 32771; click_world 2400 8300; click_world 2200 5700
click_button 32772; click_world 5600 7200
click_button 32774; click_world 4200 7000; click_world 2400 9300; click_world 5600 8400
click_world 6700 6100
click_button 32781
click_button 32795; click_world 8600 9500
xdotool mousemove $(button 32797) click --repeat 30 --delay 30 1; sleep 0.3
click_button 32799; sleep 1.2
xdotool mousemove 1400 890
mkdir -p docs
xwd -root -silent | convert xwd:- docs/screenshot.png
echo "docs/screenshot.png written"
