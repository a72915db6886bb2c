#!/usr/bin/env bash
# Runs the test suite once, under a time zone and a locale unlike the machine's
# (Chatham's UTC+12:45/13:45 and Turkish, whose dotted and dotless i break
# case-folding that leans on the locale): nothing may depend on either. The run
# asks the tests to prove that both really took effect.
#   scripts/run_tests.sh [ctest arguments...]     (KORVANE_BUILD_DIR: default build)
set -euo pipefail
cd "$(dirname "$0")/.."

export TZ=Pacific/Chatham LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8
export KORVANE_EXPECT_TZ=Pacific/Chatham KORVANE_EXPECT_LOCALE=tr_TR.UTF-8
exec ctest --test-dir "${KORVANE_BUILD_DIR:-build}" -j"$(nproc)" --output-on-failure "$@"
