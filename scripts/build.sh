#!/usr/bin/env bash
# Configures and builds in build/: everything (the program, its tools, tests and benchmarks),
# or only the targets named on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
# A configured tree reconfigures itself when a CMakeLists.txt changes; configuring again
# every time would only cost time.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  args=()
  for t in "$@"; do args+=(--target "$t"); done
  cmake --build build -j"$(nproc)" "${args[@]}"
else
  cmake --build build -j"$(nproc)"
fi
