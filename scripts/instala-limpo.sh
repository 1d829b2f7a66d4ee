#!/usr/bin/env bash
# Installs the built Debian package on a clean Debian 12 root and runs it there as an ordinary
# user would: a minimal bootstrap (debootstrap --variant=minbase) from the mirror this
# machine's apt uses, "apt-get install ./filaeventos_*.deb", then, as a new user, the installed
# FilaEventos --version and --help, the demo builder with its defaults and the board (offscreen,
# stopped after 15 s). The root lives in a scratch folder and is removed at the end, also on
# failure. Not part of CI: it downloads some hundred packages (several minutes).
# Usage (root): bash scripts/instala-limpo.sh [package.deb]   (default: the newest build/filaeventos_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."

falha() { echo "instala-limpo: $*" >&2; exit 1; }
etapa() { echo; echo "== $*"; }
[ "$(id -u)" -eq 0 ] || falha "run as root (debootstrap and chroot need it)"
command -v debootstrap >/dev/null || falha "debootstrap is missing (bash scripts/setup.sh installs it)"

PACOTE=${1:-$(ls -t build/filaeventos_*.deb 2>/dev/null | head -n 1)}
[ -n "$PACOTE" ] && [ -f "$PACOTE" ] || falha "no package: build it with 'cd build && cpack -G DEB' or bash scripts/pacote.sh"
PACOTE=$(readlink -f "$PACOTE")
SUITE=bookworm

# The mirrors of this machine's apt sources (deb822 .sources files and one-line .list files):
# the first one that carries the suite, and the security archive when one is listed.
fontes_apt() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ } print $i, $(i + 1) }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # One stanza per paragraph: every URI with every suite of a stanza whose types hold "deb".
    awk 'function fim() { if (deb) for (u in uris) for (s in suites) print uris[u], suites[s]; deb = 0; delete uris; delete suites }
         /^[ \t]*$/ { fim(); next }
         /^#/ { next }
         tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
         tolower($1) == "uris:" { for (i = 2; i <= NF; i++) uris[i] = $i }
         tolower($1) == "suites:" { for (i = 2; i <= NF; i++) suites[i] = $i }
         END { fim() }' "$f"
  done
}
FONTES=$(fontes_apt)
ESPELHO=$(awk -v s="$SUITE" '$2 == s { print $1; exit }' <<<"$FONTES")
SEGURANCA=$(awk -v s="$SUITE-security" '$2 == s { print $1; exit }' <<<"$FONTES")
[ -n "$ESPELHO" ] || falha "no apt source of this machine carries $SUITE (read /etc/apt/sources.list and /etc/apt/sources.list.d/)"
echo "Package: $PACOTE"
echo "Mirror: $ESPELHO ${SEGURANCA:+(security: $SEGURANCA)}"

RAIZ=$(mktemp -d /var/tmp/filaeventos-limpo.XXXXXX)
# The root's "/": open to its users (apt's own download user, the ordinary user).
chmod 755 "$RAIZ"
desmonta() {
  # Innermost first; a lazy unmount when a process still holds one.
  local m
  for m in $(awk -v r="$RAIZ" 'index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
}
limpa() {
  local rc=$?
  desmonta
  if awk -v r="$RAIZ" 'index($2, r "/") == 1 { achou = 1 } END { exit !achou }' /proc/self/mounts; then
    echo "instala-limpo: something is still mounted below $RAIZ; left in place" >&2
  else
    # Never into another file system (a bind mount that survived would be /dev itself).
    rm -rf --one-file-system "$RAIZ"
  fi
  exit "$rc"
}
trap limpa EXIT
trap 'exit 130' INT TERM

etapa "debootstrap --variant=minbase $SUITE $RAIZ $ESPELHO"
inicio=$SECONDS
if ! debootstrap --variant=minbase "$SUITE" "$RAIZ" "$ESPELHO" >"$RAIZ.log" 2>&1; then
  tail -n 30 "$RAIZ.log" >&2
  [ -f "$RAIZ/debootstrap/debootstrap.log" ] && tail -n 30 "$RAIZ/debootstrap/debootstrap.log" >&2
  rm -f "$RAIZ.log"
  falha "debootstrap failed (mirror $ESPELHO); its last lines are above"
fi
rm -f "$RAIZ.log"
echo "clean root made in $((SECONDS - inicio)) s: $(chroot "$RAIZ" dpkg-query -W | wc -l) packages"

# The suite's updates and its security archive, as an installed machine has them.
{
  echo "deb $ESPELHO $SUITE main"
  echo "deb $ESPELHO $SUITE-updates main"
  [ -z "$SEGURANCA" ] || echo "deb $SEGURANCA $SUITE-security main"
} >"$RAIZ/etc/apt/sources.list"
# When this machine's apt accepts release files past their validity (a mirror snapshot), so
# does the root's: it reads the same mirror.
if apt-config dump | grep -qi '^Acquire::Check-Valid-Until "false"'; then
  echo 'Acquire::Check-Valid-Until "false";' >"$RAIZ/etc/apt/apt.conf.d/99validade-como-o-anfitriao"
fi
# No service starts inside the root.
printf '#!/bin/sh\nexit 101\n' >"$RAIZ/usr/sbin/policy-rc.d"
chmod 755 "$RAIZ/usr/sbin/policy-rc.d"
mount -t proc proc "$RAIZ/proc"
mount --bind /dev "$RAIZ/dev"
mount --bind /dev/pts "$RAIZ/dev/pts"
rm -f "$RAIZ/etc/resolv.conf" && cp /etc/resolv.conf "$RAIZ/etc/resolv.conf"

na_raiz() { chroot "$RAIZ" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

etapa "apt-get install ./$(basename "$PACOTE")"
inicio=$SECONDS
cp "$PACOTE" "$RAIZ/root/"
na_raiz apt-get update -q
antes=$(na_raiz dpkg-query -W | wc -l)
na_raiz sh -c "cd /root && apt-get install -y -q ./$(basename "$PACOTE")" >"$RAIZ/root/apt.log" 2>&1 \
  || { tail -n 40 "$RAIZ/root/apt.log" >&2; falha "apt-get install failed"; }
grep -E '^([0-9]+ upgraded|Need to get)' "$RAIZ/root/apt.log" || true
echo "installed in $((SECONDS - inicio)) s: $(($(na_raiz dpkg-query -W | wc -l) - antes)) packages added"
na_raiz dpkg-query -W filaeventos

etapa "an ordinary user"
na_raiz useradd --create-home --shell /bin/bash socio
CASA=/home/socio
# A clean login environment; the programs start from / (not writable by the user), so
# nothing of theirs may go to the working folder.
como_socio() {
  na_raiz runuser -u socio -- env -i HOME=$CASA USER=socio LOGNAME=socio PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen sh -c 'cd / && exec "$@"' sh "$@"
}

etapa "FilaEventos --version"
VERSAO=$(como_socio FilaEventos --version)
echo "$VERSAO"
[ "$VERSAO" = "FilaEventos $(dpkg-deb --field "$PACOTE" Version | sed 's/-[^-]*$//')" ] || falha "unexpected --version: $VERSAO"

etapa "FilaEventos --help"
AJUDA=$(como_socio FilaEventos --help)
echo "$AJUDA"
grep -qx "Configurações: $CASA/.config/filaeventos/tembro.ini" <<<"$AJUDA" || falha "--help names other settings"
grep -qx "Configurações de implantação: /etc/filaeventos/implantacao.ini" <<<"$AJUDA" || falha "--help names other deployment settings"
[ ! -e "$RAIZ$CASA/.config/filaeventos" ] || falha "--help created the settings folder"

etapa "man FilaEventos, man filaeventos-demo (their first lines)"
for p in FilaEventos filaeventos-demo; do
  [ -s "$RAIZ/usr/share/man/man1/$p.1.gz" ] || falha "no manual page of $p"
  zcat "$RAIZ/usr/share/man/man1/$p.1.gz" | sed -n 's/^\([A-Za-z-]*\) \\- /\1 - /p'
done

etapa "filaeventos-demo (defaults)"
como_socio filaeventos-demo --members 60 --photos 20
DEMO=$CASA/.local/share/filaeventos/demo
na_raiz ls -l "$DEMO"
for f in club.fdb imagens.fdb suporte.fdb; do [ -s "$RAIZ$DEMO/$f" ] || falha "no $DEMO/$f"; done
INI=$RAIZ$CASA/.config/filaeventos/tembro.ini
grep -q "$DEMO/club.fdb" "$INI" || falha "the settings do not name the demo club"
echo "$CASA/.config/filaeventos/tembro.ini:"
iconv -f WINDOWS-1252 -t UTF-8 "$INI" | sed 's/^/  /'   # the settings file is in the Windows code page

etapa "FilaEventos (offscreen, 15 s)"
set +e
como_socio timeout 15 FilaEventos
rc=$?
set -e
echo "exit status $rc (124: still running when stopped)"
[ "$rc" -eq 124 ] || falha "the board ended by itself (exit $rc)"
# The board's start-up registered this computer in the club database: read it with Firebird's
# isql, installed now, after the run.
na_raiz apt-get install -y -q --no-install-recommends firebird3.0-utils >/dev/null
LINHAS=$(printf "select count(*) from CONFIGURACAO_CPU where grupo = 'FilaEventos';\n" |
  como_socio isql-fb -q -u SYSDBA "$DEMO/club.fdb" | tr -dc '0-9')
echo "configuration rows stored by the board: ${LINHAS:-0}"
[ "${LINHAS:-0}" -gt 0 ] || falha "the board did not store its configuration in the demo club"
echo "user's files:"
(cd "$RAIZ$CASA" && find . -path ./.local/share/filaeventos/demo -prune -o -type f -print | sort | sed 's/^/  /')

etapa "clean install checked: $(basename "$PACOTE") on Debian $(cat "$RAIZ/etc/debian_version")"
