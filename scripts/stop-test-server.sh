#!/usr/bin/env bash
# Stops the private test server that scripts/start-test-server.sh started in the folder given
# (default $FB_TEST_SERVER_DIR) and removes that folder. Touches no other server.
set -uo pipefail
DIR=${1:-${FB_TEST_SERVER_DIR:-}}
case "$DIR" in
  /tmp/filaeventos-fbserver.*) ;;
  *) echo "Not a test server folder: '$DIR'" >&2; exit 1 ;;
esac
[ -f "$DIR/para.sh" ] && bash "$DIR/para.sh"
rm -rf "$DIR"
