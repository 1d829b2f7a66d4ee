#!/usr/bin/env bash
# Builds the Debian package from build/, checks it with lintian (no error, no warning) and its
# AppStream metadata with appstreamcli, unpacks it into a scratch root with dpkg -x and runs
# the installed program's --version and the installed demo builder, as a clean machine would.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
rm -f build/filaeventos_*.deb
(cd build && cpack -G DEB)
PACOTE=$(ls build/filaeventos_*.deb)
echo "Package: $PACOTE"
dpkg-deb --info "$PACOTE"

RAIZ=$(mktemp -d)
trap 'rm -rf "$RAIZ"' EXIT
dpkg -x "$PACOTE" "$RAIZ"

falha() { echo "package check failed: $*" >&2; exit 1; }
for f in usr/bin/FilaEventos usr/bin/filaeventos-demo usr/bin/filaeventos-web lib/systemd/system/filaeventos-web.service \
         usr/lib/filaeventos/modulos/filaeventos-voz.so etc/filaeventos/implantacao.ini \
         usr/share/applications/filaeventos.desktop usr/share/icons/hicolor/scalable/apps/filaeventos.svg \
         usr/share/doc/filaeventos/copyright usr/share/doc/filaeventos/changelog.Debian.gz; do
  [ -e "$RAIZ/$f" ] || falha "missing /$f"
done

# What a Debian developer checks first. lintian reads the overrides the package installs
# (deploy/debian/lintian-overrides, each with its reason).
echo "lintian:"
lintian --fail-on error,warning "$PACOTE" || falha "lintian reports errors or warnings"
# The changelog's latest entry is this package's version.
VERSAO_PACOTE=$(dpkg-deb --field "$PACOTE" Version)
VERSAO_CHANGELOG=$(zcat "$RAIZ/usr/share/doc/filaeventos/changelog.Debian.gz" | sed -n '1s/^filaeventos (\([^)]*\)).*/\1/p')
[ "$VERSAO_PACOTE" = "$VERSAO_CHANGELOG" ] \
  || falha "package version $VERSAO_PACOTE, latest changelog entry $VERSAO_CHANGELOG (deploy/debian/changelog)"
# AppStream: the metadata file itself, then the installed tree (it names the desktop entry).
METAINFO=$(ls "$RAIZ"/usr/share/metainfo/*.metainfo.xml)
grep -q '<launchable type="desktop-id">filaeventos.desktop</launchable>' "$METAINFO" || falha "AppStream launchable"
grep -q '<screenshot type="default">' "$METAINFO" || falha "AppStream screenshot"
appstreamcli validate --no-net "$METAINFO" || falha "appstreamcli validate"
appstreamcli validate-tree --no-net "$RAIZ" || falha "appstreamcli validate-tree"

# Every option a program's --help lists is in its manual page.
manual() { zcat "$RAIZ/usr/share/man/man1/$1.1.gz" | MANWIDTH=200 man -l - 2>/dev/null; }
confere_opcoes() {
  local programa=$1 texto=$2 pagina opcao
  pagina=$(manual "$programa")
  [ -n "$pagina" ] || falha "no manual page for $programa"
  for opcao in $(grep -oE -- '(^|[ ,|[])(--[a-z][a-z-]*|[A-Z][A-Z_]{3,})' <<<"$texto" | tr -d ' ,|[' | sort -u); do
    grep -qF -- "$opcao" <<<"$pagina" || falha "$programa: --help lists $opcao, its manual page does not"
  done
}
for f in "$RAIZ"/usr/bin/*; do
  [ -s "$RAIZ/usr/share/man/man1/$(basename "$f").1.gz" ] || falha "no manual page for /usr/bin/$(basename "$f")"
done
DEPENDS=$(dpkg-deb --field "$PACOTE" Depends)
for d in libfbclient2 libturbojpeg0 libqt6widgets6 libqt6network6 libqt6multimedia6 libespeak-ng1 qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$d" <<<"$DEPENDS" || falha "Depends lacks $d: $DEPENDS"
done
# The face engine, when this tree builds one, is in the package with its detector model's package.
if [ -x build/bin/Reconhecimento/commands ]; then
  [ -x "$RAIZ/usr/libexec/filaeventos/commands" ] || falha "missing /usr/libexec/filaeventos/commands"
  grep -q opencv-data <<<"$DEPENDS" || falha "Depends lacks opencv-data: $DEPENDS"
fi
dpkg-deb --ctrl-tarfile "$PACOTE" | tar -xO ./conffiles | grep -qx /etc/filaeventos/implantacao.ini \
  || falha "the deployment settings are not a conffile"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$RAIZ/usr/share/applications/filaeventos.desktop"
fi

# The voice's libraries are the module's, loaded when a call is first spoken: the program
# itself does not load them at every start.
if readelf -d "$RAIZ/usr/bin/FilaEventos" | grep -E 'NEEDED.*(espeak|Multimedia)'; then
  falha "FilaEventos links the voice's libraries itself"
fi
readelf -d "$RAIZ/usr/lib/filaeventos/modulos/filaeventos-voz.so" | grep -q 'NEEDED.*espeak' || falha "the voice's module lacks eSpeak NG"
# Installed programs link only system libraries: no LD_LIBRARY_PATH, no display.
VERSAO=$(env -u DISPLAY -u QT_QPA_PLATFORM "$RAIZ/usr/bin/FilaEventos" --version)
echo "$VERSAO"
[[ "$VERSAO" == "FilaEventos "* ]] || falha "unexpected --version output: $VERSAO"
AJUDA=$("$RAIZ/usr/bin/FilaEventos" --help)
grep -q '^Uso: FilaEventos' <<<"$AJUDA" || falha "--help"
confere_opcoes FilaEventos "$AJUDA"
confere_opcoes filaeventos-demo "$("$RAIZ/usr/bin/filaeventos-demo" --help)"
# The web view: its own options, its unit installed but enabled by nothing in the package.
[[ "$("$RAIZ/usr/bin/filaeventos-web" --version)" == "filaeventos-web "* ]] || falha "filaeventos-web --version"
confere_opcoes filaeventos-web "$("$RAIZ/usr/bin/filaeventos-web" --help)"
[ -z "$(find "$RAIZ/etc" -name 'filaeventos-web.service')" ] || falha "the web service is enabled by the package"
if dpkg-deb --ctrl-tarfile "$PACOTE" | tar -t | grep -q '^\./postinst$'; then
  ! dpkg-deb --ctrl-tarfile "$PACOTE" | tar -xO ./postinst | grep -q filaeventos-web || falha "postinst enables the web service"
fi

DEMO="$RAIZ/demo"
"$RAIZ/usr/bin/filaeventos-demo" --output "$DEMO" --ini "$DEMO/tembro.ini" --members 40 --photos 10 --replace
[ -s "$DEMO/club.fdb" ] && [ -s "$DEMO/imagens.fdb" ] || falha "the demo builder made no databases"
grep -q "$DEMO/club.fdb" "$DEMO/tembro.ini" || falha "the demo settings do not point at the demo database"

# An installed program run by an ordinary user: /usr/bin is not writable, so the settings go to
# the user's configuration folder. Checked when this script runs as root (as CI does).
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v runuser >/dev/null; then
  CASA="$RAIZ/casa"
  mkdir -p "$CASA"
  chmod 755 "$RAIZ"
  chown nobody "$CASA"
  como_usuario() {
    (cd "$CASA" && runuser -u nobody -- env -i HOME="$CASA" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
      FIREBIRD_LOCK="$CASA/fblock" FILAEVENTOS_SUPORTESERVIDOR= FILAEVENTOS_SUPORTEUSUARIO=SYSDBA \
      FILAEVENTOS_SUPORTEBASEPROGRAMAS="$CASA/.local/share/filaeventos/demo/suporte.fdb" "$@")
  }
  INI="$CASA/.config/filaeventos/tembro.ini"
  DADOS="$CASA/.local/share/filaeventos/demo"
  como_usuario "$RAIZ/usr/bin/FilaEventos" --help | grep -qx "Configurações: $INI" || falha "user settings path"
  # Without options the demo goes into the user's folders, not the working folder.
  como_usuario "$RAIZ/usr/bin/filaeventos-demo" --members 20 --photos 5
  [ -s "$INI" ] || falha "the demo builder wrote no settings into the user's folder"
  [ -s "$DADOS/club.fdb" ] || falha "the demo builder made no databases in $DADOS"
  [ ! -e "$CASA/demo" ] || falha "the installed demo builder wrote into its working folder"
  # The board starts on the demo and is still up when stopped; its start-up registered this
  # computer and stored its configuration defaults in the demo club database.
  set +e
  como_usuario timeout 15 "$RAIZ/usr/bin/FilaEventos"
  rc=$?
  set -e
  [ "$rc" -eq 124 ] || falha "the installed board ended by itself (exit $rc)"
  LINHAS=$(printf "select count(*) from CONFIGURACAO_CPU where grupo = 'FilaEventos';\n" |
    FIREBIRD_LOCK="$CASA/fblock" isql-fb -q -u SYSDBA "$DADOS/club.fdb" | tr -dc '0-9')
  [ "${LINHAS:-0}" -gt 0 ] || falha "the installed board did not load its configuration"
fi
echo "Package checked: $PACOTE"
