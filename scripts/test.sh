#!/usr/bin/env bash
# Sets up the machine, builds everything in Release and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=ON \
      -DQUORVANE_BUILD_BENCH=ON -DQUORVANE_WERROR=ON
cmake --build build/test -j "$(nproc)"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
