#!/usr/bin/env bash
# Builds the report-file fuzz target with clang's libFuzzer in its own build
# and runs it for about a minute on the checked-in seeds. A finding stops the
# run with its input under build-fuzz/; turn it into a hex fixture of the
# reader's hostile-file tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-fuzz}
CC=clang CXX=clang++ cmake -S reports/fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/corpus"
FONTCONFIG_FILE="$PWD/reports/tests/data/fonts.conf" \
  "$build/fuzz_report_file" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 \
  -artifact_prefix="$build/" "$build/corpus" reports/fuzz/seeds
