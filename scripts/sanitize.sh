#!/usr/bin/env bash
# The sanitizer checks that CI runs after the test suite:
#  - AddressSanitizer with UndefinedBehaviorSanitizer over the whole test suite;
#  - ThreadSanitizer over the model's tests, its randomized stress run included (the model is
#    where the threads are; Qt's uninstrumented locks would only add noise);
#  - and, beside them, the model built with its plain loops instead of SSE2, whose tests (the
#    determinism test among them) must give the results the SSE2 build gives, bit for bit.
# Any sanitizer report or failed test fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: whole test suite"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=address \
      -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_WERROR=ON
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" -E 'InteractionFuzzTest'
# The test command has run all 100 000 events of the randomized interaction run in Release; under
# the sanitizers, a quarter of them (seeds 1 to 25) keeps this script's time in bounds.
echo "== AddressSanitizer: the randomized interaction run, seeds 1 to 25"
build/asan/tests/test_interaction --gtest_filter='Shards/InteractionFuzzTest.*/0'

echo "== ThreadSanitizer: the model's tests and its randomized stress run"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=thread \
      -DQUORVANE_WITH_UI=OFF -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_WERROR=ON
cmake --build build/tsan -j "$jobs"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -E 'Seeds/StressTest'
echo "== ThreadSanitizer: the model's randomized stress run"
build/tsan/tests/test_model --gtest_filter='Seeds/StressTest.*'

echo "== Plain arithmetic: the model's tests, with the model's loops built without SSE2"
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=Release -DQUORVANE_PLAIN_ARITHMETIC=ON \
      -DQUORVANE_WITH_UI=OFF -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_WERROR=ON
cmake --build build/plain -j "$jobs" --target test_model
build/plain/tests/test_model
