#!/usr/bin/env bash
# Start-up of the program on the demo club, from launch until the board's window is on the
# screen (an X server of its own, Xvfb), against its floor (bench_inicio_piso: a Qt window with
# the board's title, the same two attaches and one statement), in interleaved rounds: each
# side's median and the median of the per-round ratios; a third program, the same floor
# remembering missing library names as the program does, has a ratio of its own. Goals: the
# ratio at most 1.2, the board under 0.6 s.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="$ROOT/build/bin"
PISO="$ROOT/build/bench/bench_inicio_piso"
# The same floor remembering the library names the loader did not find, as the program does.
PISO_MEMORIA="$ROOT/build/bench/bench_inicio_piso_memoria"
ESPERA="$ROOT/build/bench/bench_espera_janela"
RODADAS="${RODADAS:-7}"
tmp=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT

cp "$BIN/FilaEventos" "$BIN/filaeventos-voz.so" "$BIN/implantacao.ini" "$tmp/"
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

# Launches a command in the temporary folder and gives the milliseconds until the board's
# window is on the screen, then ends it. The window is seen by a process listening to the X
# server's events, started before the command: a look every few milliseconds would start a
# process each time, on the very cores the start-up runs on.
cronometra() {
  local inicio fim programa pronto visto
  coproc VIGIA { exec "$ESPERA" 'Seleciona grupo' 30; }
  read -r pronto <&"${VIGIA[0]}"
  inicio=$(date +%s%N)
  (cd "$tmp" && exec "$@") >/dev/null 2>&1 &
  programa=$!
  # A window that never comes (a message instead of the board) ends the benchmark after 30 s.
  if ! read -r visto <&"${VIGIA[0]}" || [ -z "$visto" ]; then
    kill -KILL "$programa" 2>/dev/null || true
    echo "$* did not show its window within 30 s" >&2
    exit 1
  fi
  wait "$VIGIA_PID" 2>/dev/null || true
  kill -TERM "$programa"
  wait "$programa" || true
  echo $(( (visto - inicio) / 1000000 ))
}
mediana() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

sujeito_() { cronometra ./FilaEventos; }
piso_() { cronometra "$1" "$tmp/demo/club.fdb" "$tmp/demo/imagens.fdb" SYSDBA masterkey; }

sujeito=(); piso=(); razoes=(); memoria=(); razoesMemoria=()
# The first round warms the disk cache and is not counted; the order turns by round.
for i in $(seq 0 "$RODADAS"); do
  case $((i % 3)) in
    0) s=$(sujeito_); p=$(piso_ "$PISO"); m=$(piso_ "$PISO_MEMORIA") ;;
    1) p=$(piso_ "$PISO"); m=$(piso_ "$PISO_MEMORIA"); s=$(sujeito_) ;;
    *) m=$(piso_ "$PISO_MEMORIA"); s=$(sujeito_); p=$(piso_ "$PISO") ;;
  esac
  [ -n "$s" ] && [ -n "$p" ] && [ -n "$m" ] || exit 1
  if [ "$i" -gt 0 ]; then
    sujeito+=("$s"); piso+=("$p"); memoria+=("$m")
    razoes+=("$(awk -v a="$s" -v b="$p" 'BEGIN {printf "%.3f", a / b}')")
    razoesMemoria+=("$(awk -v a="$s" -v b="$m" 'BEGIN {printf "%.3f", a / b}')")
  fi
done
ms=$(mediana "${sujeito[@]}"); mp=$(mediana "${piso[@]}"); mr=$(mediana "${razoes[@]}")
mm=$(mediana "${memoria[@]}"); mrm=$(mediana "${razoesMemoria[@]}")
echo "start-up to the board shown: subject runs ${sujeito[*]} ms, floor runs ${piso[*]} ms, floor with the library memory runs ${memoria[*]} ms"
echo "against the floor that also remembers missing library names: floor ${mm} ms  ratio ${mrm}"
echo "start-up: subject ${ms} ms  floor ${mp} ms  ratio ${mr}  (goal <= 1.2: $(awk -v r="$mr" 'BEGIN {print (r <= 1.2) ? "met" : "NOT met"}'); board under 600 ms: $(awk -v m="$ms" 'BEGIN {print (m < 600) ? "met" : "NOT met"}'))  load $(cut -d' ' -f1-3 /proc/loadavg)"
