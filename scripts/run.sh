#!/usr/bin/env bash
# Sets up the machine, builds, creates the demo databases on first use and starts the
# queue board on them (embedded engine, no server needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

BIN=build/bin
if [ ! -f "$BIN/tembro.ini" ] || [ ! -f demo/club.fdb ]; then
  "$BIN/filaeventos-demo" --output demo --ini "$BIN/tembro.ini" --replace
fi
# The demo keeps its error reports in its own support database instead of the maker's server.
export FILAEVENTOS_SUPORTESERVIDOR=""
export FILAEVENTOS_SUPORTEBASEPROGRAMAS="$PWD/demo/suporte.fdb"
export FILAEVENTOS_SUPORTEUSUARIO="SYSDBA"
exec "$BIN/FilaEventos" "$@"
