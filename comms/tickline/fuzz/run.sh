#!/usr/bin/env bash
# Builds the decoders' fuzz targets with clang's libFuzzer in their own build
# and runs each for about 30 s on the checked-in seeds. A finding stops the run
# with its input under the build directory; turn it into a hex fixture of the
# tests.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${1:-build-fuzz-tickline}
cmake -S comms/tickline/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"
for target in line_errors receive_queue connector_message stored_password ipx_address modem_lines; do
  mkdir -p "$build/corpus_$target"
  "$build/fuzz_$target" -max_total_time="${FUZZ_SECONDS:-30}" -artifact_prefix="$build/" \
    "$build/corpus_$target" "comms/tickline/fuzz/seeds/$target"
done
