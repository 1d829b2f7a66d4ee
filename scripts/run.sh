#!/usr/bin/env bash
# Sets up the machine, builds, creates the demo databases on first use and starts the
# queue board on them (embedded engine, no server needed).
# --facial: also runs the face engine ("Reconhecimento/commands") in watch mode over a folder
# of frames (demo/quadros) in which two demo members' faces appear (1002 and 1003), so that, once the board
# has sent the members' photos to the engine, each of them enters the selected queue.
set -euo pipefail
cd "$(dirname "$0")/.."
FACIAL=0
if [ "${1:-}" = "--facial" ]; then FACIAL=1; shift; fi
bash scripts/setup.sh
# Only what the board and its demo need: tests and benchmarks are built by the test command.
bash scripts/build.sh FilaEventos filaeventos-pesquisa filaeventos-demo commands

BIN=build/bin
# Real face photos from Debian packages for demo members 1002 and 1003 (the others get
# painted portraits, in which the engine finds no face).
FACES=(/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg /usr/lib/python3/dist-packages/skimage/data/astronaut.png)
FACE_ARGS=()
for f in "${FACES[@]}"; do [ -f "$f" ] && FACE_ARGS+=(--face-photo "$f"); done
if [ ! -f "$BIN/tembro.ini" ] || [ ! -f demo/club.fdb ] || { [ "$FACIAL" = 1 ] && [ ! -f demo/.faces ]; }; then
  "$BIN/filaeventos-demo" --output demo --ini "$BIN/tembro.ini" --replace --historico 20000 "${FACE_ARGS[@]}"
  [ ${#FACE_ARGS[@]} -gt 0 ] && touch demo/.faces
fi
# The demo keeps its error reports in its own support database instead of the maker's server.
export FILAEVENTOS_SUPORTESERVIDOR=""
export FILAEVENTOS_SUPORTEBASEPROGRAMAS="$PWD/demo/suporte.fdb"
export FILAEVENTOS_SUPORTEUSUARIO="SYSDBA"
if [ "$FACIAL" = 0 ]; then
  exec "$BIN/FilaEventos" "$@"
fi

# A scene at one frame a second, played again and again: ten empty frames, then each face
# for ten frames.
bash scripts/cena-facial.sh demo/quadros "${FACES[@]}"
(cd "$BIN/Reconhecimento" && exec ./commands watch --camera "$OLDPWD/demo/quadros" --ritmo-real --repete \
  --quadros-por-segundo 1 --intervalo-repeticao 300) &
engine=$!
trap 'kill "$engine" 2>/dev/null || true' EXIT
# The board starts its face link only when it is started beside the "Reconhecimento" folder.
(cd "$BIN" && ./FilaEventos "$@")
