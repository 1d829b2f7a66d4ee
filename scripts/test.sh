#!/usr/bin/env bash
# Sets up the machine, builds, starts a private Firebird server on loopback and runs every test
# (embedded-engine tests and the same tests against the server).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

if [ -z "${FB_TEST_SERVER_PASSWORD:-}" ]; then
  eval "$(bash scripts/start-test-server.sh)"
  # Our private instance only (some tests restart it: its folder knows the running one).
  ROOT=$(pwd)
  trap 'bash "$ROOT/scripts/stop-test-server.sh" "$FB_TEST_SERVER_DIR"' EXIT
fi
export FB_TEST_REQUIRE_SERVER=1

cd build
ctest --output-on-failure -j"$(nproc)"
