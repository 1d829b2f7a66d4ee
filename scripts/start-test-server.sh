#!/usr/bin/env bash
# Starts a Firebird server on loopback for the tests that need one, with a SYSDBA password
# made up for this run. Prints the shell lines that hand the server to the tests:
#   eval "$(bash scripts/start-test-server.sh)"
set -euo pipefail

SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER=/usr/sbin/firebird
LOG=${FB_TEST_SERVER_LOG:-/tmp/filaeventos-firebird-server.log}
PASSWORD=${FB_TEST_SERVER_PASSWORD:-$(openssl rand -hex 12)}

# A server already running (the package's own, or an earlier run) holds the security
# database; stop it so that the password can be set.
if pgrep -x firebird >/dev/null || pgrep -x fbguard >/dev/null; then
  pkill -x fbguard || true
  pkill -x firebird || true
  for _ in $(seq 1 50); do pgrep -x firebird >/dev/null || break; sleep 0.2; done
fi

echo "create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;" |
  isql-fb -q -user SYSDBA "$SECURITY_DB" >&2

nohup "$SERVER" >"$LOG" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
    echo "export FB_TEST_SERVER_HOST=localhost"
    echo "export FB_TEST_SERVER_PASSWORD=$PASSWORD"
    echo "export FB_TEST_SERVER_PID=$SERVER_PID"
    exit 0
  fi
  sleep 0.1
done
echo "The Firebird server did not start; see $LOG" >&2
exit 1
