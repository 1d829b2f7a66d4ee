#!/usr/bin/env bash
# Start-up of the program on the demo club, from launch until the board's window is on the
# screen (an X server of its own, Xvfb): the median of 5 runs. Goal: under 0.6 s.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="$ROOT/build/bin"
tmp=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT

cp "$BIN/FilaEventos" "$BIN/implantacao.ini" "$tmp/"
"$BIN/filaeventos-demo" --output "$tmp/demo" --ini "$tmp/tembro.ini" --replace >/dev/null 2>&1
export FILAEVENTOS_SUPORTESERVIDOR="" FILAEVENTOS_SUPORTEBASEPROGRAMAS="$tmp/demo/suporte.fdb" FILAEVENTOS_SUPORTEUSUARIO=SYSDBA

# The X server picks a free display number itself and writes it when it is ready: a number
# chosen here could be one another X server already uses.
exec 3>"$tmp/tela"
Xvfb -displayfd 3 -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/tela" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/tela")"

tempos=()
for i in 0 1 2 3 4 5; do
  inicio=$(date +%s%N)
  (cd "$tmp" && exec ./FilaEventos) >/dev/null 2>&1 &
  programa=$!
  # Polled every 10 ms: xdotool's own --sync waits half a second between looks.
  until xdotool search --onlyvisible --name '^Seleciona grupo$' >/dev/null 2>&1; do sleep 0.01; done
  fim=$(date +%s%N)
  kill -TERM "$programa"
  wait "$programa" || true
  # The first run warms the disk cache and is not counted.
  if [ "$i" -gt 0 ]; then tempos+=($(( (fim - inicio) / 1000000 ))); fi
done
ordenados=($(printf '%s\n' "${tempos[@]}" | sort -n))
mediana=${ordenados[2]}
echo "start-up to the board shown: runs ${tempos[*]} ms, median ${mediana} ms (goal < 600 ms: $([ "$mediana" -lt 600 ] && echo met || echo NOT met))"
