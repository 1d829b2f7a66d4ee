#!/usr/bin/env bash
# Starts a private Firebird server for the tests that need one: its own port on loopback, its
# own configuration, security database (with a SYSDBA password made up for this run) and lock
# folder, all under a temporary folder. Other Firebird servers on the machine and the system's
# security database are left alone. Prints the shell lines that hand the server to the tests:
#   eval "$(bash scripts/start-test-server.sh)"
# and scripts/stop-test-server.sh "$FB_TEST_SERVER_DIR" stops it and removes the folder.
# In that folder "inicia.sh" starts the server again (the restart tests use it) and
# "servidor.pid" holds the running server's process id. The lines printed also point the
# client library of the tests at the instance's configuration (FIREBIRD), whose port is the
# instance's: "localhost" alone reaches it.
set -euo pipefail

ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$ROOT" ] || ROOT=$(dirname "$(readlink -f "$(dpkg -L firebird3.0-server-core 2>/dev/null | grep '/firebird.msg$' | head -1)")")
SYSTEM_SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER=/usr/sbin/firebird
PASSWORD=${FB_TEST_SERVER_PASSWORD:-$(openssl rand -hex 12)}

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
PORT=${FB_TEST_SERVER_PORT:-}
if [ -z "$PORT" ]; then
  for candidate in $(seq 3051 3099); do
    if port_free "$candidate"; then PORT=$candidate; break; fi
  done
fi
[ -n "$PORT" ] || { echo "No free port for the test server" >&2; exit 1; }

DIR=$(mktemp -d /tmp/filaeventos-fbserver.XXXXXX)
chmod 755 "$DIR"
mkdir -p "$DIR/lock" "$DIR/tmp"

# The instance's root: the installed program files, and configuration files of its own.
for item in "$ROOT"/*; do
  name=$(basename "$item")
  case "$name" in
    firebird.conf | databases.conf | plugins.conf | fbtrace.conf | intl) cp -rL "$item" "$DIR/$name" ;;
    *) ln -s "$item" "$DIR/$name" ;;
  esac
done
{
  echo
  echo "# Private test instance"
  echo "RemoteServicePort = $PORT"
  echo "RemoteBindAddress = 127.0.0.1"
  echo "SecurityDatabase = $DIR/security3.fdb"
  echo "UdfAccess = None"
} >>"$DIR/firebird.conf"
sed -i "s|^\\s*security\\.db\\s*=.*|security.db = $DIR/security3.fdb|" "$DIR/databases.conf"

cp "$SYSTEM_SECURITY_DB" "$DIR/security3.fdb"
FIREBIRD="$DIR" FIREBIRD_LOCK="$DIR/lock" FIREBIRD_TMP="$DIR/tmp" \
  isql-fb -q -user SYSDBA "$DIR/security3.fdb" >&2 <<SQL
create or alter user SYSDBA password '$PASSWORD' using plugin Srp; commit;
SQL

LOG=$DIR/servidor.log
cat >"$DIR/inicia.sh" <<EOF
#!/usr/bin/env bash
# Starts this private test server in the background and records its process id; does nothing
# while its port is taken.
if (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null; then exit 0; fi
export FIREBIRD='$DIR' FIREBIRD_LOCK='$DIR/lock' FIREBIRD_TMP='$DIR/tmp'
nohup '$SERVER' >>'$LOG' 2>&1 &
echo \$! >'$DIR/servidor.pid'
EOF
cat >"$DIR/para.sh" <<EOF
#!/usr/bin/env bash
# Stops every server process of this private instance (those whose FIREBIRD is this folder).
for pid in \$(pgrep -x firebird); do
  if tr '\\0' '\\n' <"/proc/\$pid/environ" 2>/dev/null | grep -qx 'FIREBIRD=$DIR'; then kill -9 "\$pid"; fi
done
exit 0
EOF
bash "$DIR/inicia.sh"

for _ in $(seq 1 100); do
  if ! port_free "$PORT"; then
    echo "export FB_TEST_SERVER_HOST=localhost/$PORT"
    echo "export FB_TEST_SERVER_PORT=$PORT"
    echo "export FB_TEST_SERVER_PASSWORD=$PASSWORD"
    echo "export FB_TEST_SERVER_PID=$(cat "$DIR/servidor.pid")"
    echo "export FB_TEST_SERVER_DIR=$DIR"
    echo "export FB_TEST_SERVER_LOG=$LOG"
    # The tests' client library reads this instance's configuration, so "localhost" without
    # a port reaches this server too (the database setup treats a named port as another
    # computer).
    echo "export FIREBIRD=$DIR"
    exit 0
  fi
  sleep 0.1
done
echo "The Firebird server did not start; see $LOG" >&2
exit 1
