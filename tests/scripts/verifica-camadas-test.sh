#!/usr/bin/env bash
# The layer check passes on the repository and refuses planted includes that point up the
# list: data -> queue, common -> common/ui, db -> common/ui, engine -> fb, tests/data -> queue.
set -uo pipefail
REPO="$(cd "$(dirname "$0")/../.." && pwd)"
CHECK="$REPO/scripts/verifica-camadas.sh"
falhas=0
fail() { echo "FAIL: $*"; falhas=$((falhas + 1)); }

bash "$CHECK" "$REPO" >/dev/null || fail "the repository itself does not pass"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$REPO/src" "$REPO/db" "$REPO/tests" "$tmp/"
bash "$CHECK" "$tmp" >/dev/null || fail "a clean copy does not pass"

plant() { # file include
  mkdir -p "$(dirname "$tmp/$1")"
  printf '#include "%s"\n' "$2" >>"$tmp/$1"
}
plant src/data/UDM.cpp "queue/UFilaEventos.h"
plant src/common/Aleatorio.cpp "common/ui/Dialogos.h"
plant db/demo/DemoBuilder.cpp "common/ui/Cores.h"
plant engine/Motor.cpp "fb/Connection.h"
plant tests/data/FotosTest.cpp "queue/UFilaEventos.h"
# Allowed: same layer, a layer below, and the test fixtures.
plant src/queue/Sorteio.cpp "registration/InscricoesDaFila.h"
plant tests/queue/FilaEventosTest.cpp "support/ModuloDados.h"

saida=$(bash "$CHECK" "$tmp" 2>&1)
codigo=$?
[ "$codigo" -eq 1 ] || fail "exit code $codigo, expected 1"
for arquivo in src/data/UDM.cpp src/common/Aleatorio.cpp db/demo/DemoBuilder.cpp engine/Motor.cpp tests/data/FotosTest.cpp; do
  grep -q "^$arquivo:" <<<"$saida" || fail "$arquivo was not refused"
done
for arquivo in src/queue/Sorteio.cpp tests/queue/FilaEventosTest.cpp; do
  grep -q "^$arquivo:" <<<"$saida" && fail "$arquivo was refused"
done
[ "$falhas" -eq 0 ] && echo "layer check: ok" || { echo "$saida"; exit 1; }
