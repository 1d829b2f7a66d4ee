#!/usr/bin/env bash
# Stops the private test server that scripts/start-test-server.sh started in the folder given
# (default $FB_TEST_SERVER_DIR) and removes that folder. Touches no other server.
set -uo pipefail
DIR=${1:-${FB_TEST_SERVER_DIR:-}}
case "$DIR" in
  /tmp/filaeventos-fbserver.*) ;;
  *) echo "Not a test server folder: '$DIR'" >&2; exit 1 ;;
esac
if [ -f "$DIR/servidor.pid" ]; then
  PID=$(cat "$DIR/servidor.pid")
  # Only the server this folder started: its environment names the folder.
  if [ -r "/proc/$PID/environ" ] && tr '\0' '\n' <"/proc/$PID/environ" | grep -qx "FIREBIRD=$DIR"; then
    kill "$PID" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$PID" 2>/dev/null
  fi
fi
rm -rf "$DIR"
