#!/usr/bin/env bash
# Builds the threaded layers (waits, sockets, clock connectors and sessions)
# with the thread sanitizer in their own build and runs their tests there.
# Any reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE_THREAD=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target sync_tests net_tests tickline_tests
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for suite in sync_tests net_tests tickline_tests; do
  KORVANE_HOME="$home" TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$build/bin/$suite" --gtest_brief=1
done
