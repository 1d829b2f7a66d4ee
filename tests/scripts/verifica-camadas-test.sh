#!/usr/bin/env bash
# The layer check passes on the repository and refuses planted violations of each rule:
# includes up the list (data -> board, data -> common/ui, common -> data, db -> common/ui,
# engine -> fb, tests/data -> board), between peers (face -> display, stats -> face), statement
# text in window files (board, registration, display, stats) and a widgets library linked
# below common/ui.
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
plant_line() { # file line
  mkdir -p "$(dirname "$tmp/$1")"
  printf '%s\n' "$2" >>"$tmp/$1"
}
plant src/data/UDM.cpp "board/UFilaEventos.h"
plant src/data/Transacoes.cpp "common/ui/Dialogos.h"
plant src/common/Aleatorio.cpp "data/UDM.h"
plant db/demo/DemoBuilder.cpp "common/ui/Cores.h"
plant engine/Motor.cpp "fb/Connection.h"
plant tests/data/FotosTest.cpp "board/UFilaEventos.h"
plant src/face/LinkFacial.cpp "display/ConteudoPainel.h"
plant src/stats/UEstatisticas.cpp "face/LinkFacial.h"
plant_line src/board/Quadras.cpp 'const QString q = QStringLiteral("select CODIGO from SRACOMODACAO");'
plant_line src/registration/UCadastraParticipantes.cpp 'DM->SQL.setCommandtext("  UPDATE cadastrados set Nome = ?");'
plant_line src/display/DesenhoPainel.cpp 'auto s = "delete from cadastrados";'
plant_line src/stats/GraficosEstatisticas.cpp 'auto s = "execute procedure P";'
plant_line src/data/CMakeLists.txt 'target_link_libraries(data PRIVATE Qt6::Widgets)'
# Allowed: same layer, a layer below, the test fixtures, statement text in data and in a file
# named for it, and texts that only look alike.
plant src/board/Sorteio.cpp "registration/InscricoesDaFila.h"
plant src/board/Cartoes.cpp "face/LinkFacial.h"
plant src/display/UPainelPublico.cpp "components/FotoCartao.h"
plant tests/board/FilaEventosTest.cpp "support/ModuloDados.h"
plant tests/data/TransacoesTest.cpp "common/ui/Dialogos.h"
plant_line src/board/SqlQuadro.cpp 'const char *q = "select CODIGO from SRACOMODACAO";'
plant_line src/data/HistoricoFila.cpp 'const char *q = "update HISTORICO_FILA set X = 1";'
plant_line src/board/BarraLocais.cpp 'auto t = QStringLiteral("Selecione o local"); // select * from x'

saida=$(bash "$CHECK" "$tmp" 2>&1)
codigo=$?
[ "$codigo" -eq 1 ] || fail "exit code $codigo, expected 1"
for arquivo in src/data/UDM.cpp src/data/Transacoes.cpp src/common/Aleatorio.cpp db/demo/DemoBuilder.cpp engine/Motor.cpp \
               tests/data/FotosTest.cpp src/face/LinkFacial.cpp src/stats/UEstatisticas.cpp src/board/Quadras.cpp \
               src/registration/UCadastraParticipantes.cpp src/display/DesenhoPainel.cpp src/stats/GraficosEstatisticas.cpp \
               src/data/CMakeLists.txt; do
  grep -q "^$arquivo:" <<<"$saida" || fail "$arquivo was not refused"
done
for arquivo in src/board/Sorteio.cpp src/board/Cartoes.cpp src/display/UPainelPublico.cpp tests/board/FilaEventosTest.cpp tests/data/TransacoesTest.cpp \
               src/board/SqlQuadro.cpp src/data/HistoricoFila.cpp src/board/BarraLocais.cpp; do
  grep -q "^$arquivo:" <<<"$saida" && fail "$arquivo was refused"
done
[ "$falhas" -eq 0 ] && echo "layer check: ok" || { echo "$saida"; exit 1; }
