#!/usr/bin/env bash
# Sets up the machine, checks the layering of the includes, the formatting of the C++ files and
# that every source file is built, builds everything in Release with warnings as errors and runs
# every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-layers.sh
scripts/check-format.sh
scripts/check-sources.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=ON \
      -DQUORVANE_BUILD_BENCH=ON -DQUORVANE_WERROR=ON
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
