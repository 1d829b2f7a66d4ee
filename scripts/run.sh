#!/usr/bin/env bash
# Sets up the machine, builds, creates the demo databases on first use and starts the
# queue board on them (embedded engine, no server needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

BIN=build/bin
if [ ! -f "$BIN/tembro.ini" ] || [ ! -f demo/club.fdb ]; then
  "$BIN/filaeventos-demo" --output demo --ini "$BIN/tembro.ini"
fi
exec "$BIN/FilaEventos" "$@"
