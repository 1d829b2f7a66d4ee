#!/usr/bin/env bash
# Configures and builds in build/: everything (the program, its tools, tests and benchmarks),
# or only the targets named on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
# A configured tree reconfigures itself when a CMakeLists.txt changes; configuring again
# every time would only cost time.
# Ninja when it is there: it finds an up-to-date tree in a fraction of a second, where make
# walks every directory and reruns the code generators' checks (seconds on every run).
if [ ! -f build/CMakeCache.txt ]; then
  gerador=()
  if command -v ninja >/dev/null; then gerador=(-G Ninja); fi
  cmake -S . -B build "${gerador[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  args=()
  for t in "$@"; do args+=(--target "$t"); done
  cmake --build build -j"$(nproc)" "${args[@]}"
else
  cmake --build build -j"$(nproc)"
fi
