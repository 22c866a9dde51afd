#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every one of them and writes, in docs/performance.md,
# the section between its two "scripts/bench.sh" marker lines: the machine with its processor
# model, the table of figures, their ratios to the from-scratch baseline and to the paint floor.
# The rest of the file (the sections measured by hand) is left as it is. It also writes
# docs/performance.png, the rebuild's time and memory against the number of charges.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The plot needs Debian's matplotlib.
if ! dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null | grep -q "install ok installed"; then
  echo "Instalando paquetes que faltan: python3-matplotlib"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq python3-matplotlib >/dev/null
fi

cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_BENCH=ON \
      -DQUORVANE_BUILD_TESTS=OFF
cmake --build build/bench -j "$(nproc)" --target ModelBench ViewPaintBench ViewDragBench

echo "Procesador: $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
out=build/bench/results
mkdir -p "$out"
for b in ModelBench ViewPaintBench ViewDragBench; do
  echo "== $b"
  QT_QPA_PLATFORM=offscreen "build/bench/bench/$b" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/$b.json" \
    --benchmark_out_format=json
done
# Debian's own Python, the one that sees Debian's matplotlib.
/usr/bin/python3 scripts/bench_report.py "$out" docs/performance.md docs/performance.png
echo "docs/performance.md escrito"
