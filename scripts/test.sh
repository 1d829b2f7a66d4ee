#!/usr/bin/env bash
# Sets up the machine, builds, starts a Firebird server on loopback and runs every test
# (embedded-engine tests and the same tests against the server).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

if [ -z "${FB_TEST_SERVER_PASSWORD:-}" ]; then
  eval "$(bash scripts/start-test-server.sh)"
  # Some tests restart the server, so the one running at the end may not be the first one.
  trap 'pkill -x firebird 2>/dev/null || true' EXIT
fi
export FB_TEST_REQUIRE_SERVER=1

cd build
ctest --output-on-failure -j"$(nproc)"
