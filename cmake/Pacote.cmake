# The Debian package (cpack -G DEB in the build folder): the board, the demo builder, the web
# view service with its systemd unit (not enabled), the
# deployment settings template in /etc/filaeventos, a desktop entry with its icon and its
# AppStream metadata, the manual pages, the copyright file and the Debian changelog, and the
# face engine when this tree builds one. Included last, once every target exists.
include(GNUInstallDirs)

# cpack installs what is built; scripts/pacote.sh builds the tree first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Who answers for the package: the Maintainer field, the copyright file's contact and the
# AppStream update contact all come from this one setting.
set(FILAEVENTOS_MANTENEDOR "Equipe FilaEventos <pacotes@quintavera.com.br>" CACHE STRING
    "Maintainer of the Debian package (\"Name <address>\")")
# The project's page: the package's Homepage, the copyright file's Source and the AppStream
# homepage; the AppStream screenshot is docs/quadro.png published there as quadro.png.
set(FILAEVENTOS_SITE "https://www.quintavera.com.br/filaeventos" CACHE STRING
    "Project web page (https, no trailing slash)")
# Build folders configured before a real address existed still hold the old placeholder.
if(FILAEVENTOS_MANTENEDOR STREQUAL "Equipe FilaEventos <filaeventos@localhost>")
  set_property(CACHE FILAEVENTOS_MANTENEDOR PROPERTY VALUE "Equipe FilaEventos <pacotes@quintavera.com.br>")
endif()
if(NOT FILAEVENTOS_MANTENEDOR MATCHES "^[^<>]+ <([^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+)>$")
  message(FATAL_ERROR "FILAEVENTOS_MANTENEDOR must read \"Name <user@domain>\": ${FILAEVENTOS_MANTENEDOR}")
endif()
set(FILAEVENTOS_EMAIL_MANTENEDOR "${CMAKE_MATCH_1}")
if(NOT FILAEVENTOS_SITE MATCHES "^https://[^/]+(/.*[^/])?$")
  message(FATAL_ERROR "FILAEVENTOS_SITE must be an https address without a trailing slash: ${FILAEVENTOS_SITE}")
endif()
# The AppStream component id: the maker's domain reversed, then the program.
set(FILAEVENTOS_APPSTREAM_ID br.com.quintavera.filaeventos)

set(PACOTE_FONTE ${CMAKE_SOURCE_DIR}/deploy)
set(PACOTE_SAIDA ${CMAKE_BINARY_DIR}/pacote)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PACOTE_FONTE}/debian/changelog ${PACOTE_FONTE}/debian/copyright.in
             ${PACOTE_FONTE}/filaeventos.metainfo.xml.in ${CMAKE_SOURCE_DIR}/LICENSE)

# The Debian changelog's latest entry names the package version (upstream version and Debian
# revision) and its date is the AppStream release date.
file(STRINGS ${PACOTE_FONTE}/debian/changelog PACOTE_CHANGELOG)
list(GET PACOTE_CHANGELOG 0 PACOTE_ENTRADA)
if(NOT PACOTE_ENTRADA MATCHES "^filaeventos \\(([^()-]+)-([^()-]+)\\) ")
  message(FATAL_ERROR "deploy/debian/changelog: the first line is not an entry of filaeventos: ${PACOTE_ENTRADA}")
endif()
set(PACOTE_VERSAO_CHANGELOG "${CMAKE_MATCH_1}")
set(PACOTE_REVISAO "${CMAKE_MATCH_2}")
if(NOT PACOTE_VERSAO_CHANGELOG STREQUAL PROJECT_VERSION)
  # scripts/pacote.sh refuses such a package; a plain build goes on.
  message(WARNING "deploy/debian/changelog's latest entry is for ${PACOTE_VERSAO_CHANGELOG}, "
                  "the project is ${PROJECT_VERSION}: add an entry for the new version")
endif()
list(FILTER PACOTE_CHANGELOG INCLUDE REGEX "^ -- ")
list(GET PACOTE_CHANGELOG 0 PACOTE_ASSINATURA)
if(NOT PACOTE_ASSINATURA MATCHES ", ([0-9]?[0-9]) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "deploy/debian/changelog: no date in the latest entry's trailer: ${PACOTE_ASSINATURA}")
endif()
set(PACOTE_DIA "${CMAKE_MATCH_1}")
set(PACOTE_ANO "${CMAKE_MATCH_3}")
set(PACOTE_MESES Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND PACOTE_MESES "${CMAKE_MATCH_2}" PACOTE_MES)
math(EXPR PACOTE_MES "${PACOTE_MES} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" PACOTE_MES "${PACOTE_MES}")
string(REGEX REPLACE "^([0-9])$" "0\\1" PACOTE_DIA "${PACOTE_DIA}")
set(FILAEVENTOS_DATA_VERSAO "${PACOTE_ANO}-${PACOTE_MES}-${PACOTE_DIA}")

# The machine-readable copyright file carries LICENSE: its holder line and its text, indented
# as the copyright format wants (blank lines as " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE PACOTE_LICENCA)
if(NOT PACOTE_LICENCA MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence text with one copyright line")
endif()
set(FILAEVENTOS_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" PACOTE_LICENCA "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " FILAEVENTOS_LICENCA_DEP5 " ${PACOTE_LICENCA}")
configure_file(${PACOTE_FONTE}/debian/copyright.in ${PACOTE_SAIDA}/copyright @ONLY)
configure_file(${PACOTE_FONTE}/filaeventos.metainfo.xml.in
               ${PACOTE_SAIDA}/${FILAEVENTOS_APPSTREAM_ID}.metainfo.xml @ONLY)

# The changelog and the manual pages go in compressed as Debian wants them: gzip -9, without
# the name and time stamp, so the same sources give the same package.
set(PACOTE_COMPRIMIDOS)
function(pacote_comprime fonte nome)
  set(saida ${PACOTE_SAIDA}/gz/${nome})
  add_custom_command(OUTPUT ${saida}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${fonte} ${saida}
    COMMAND gzip -9nf ${saida}
    DEPENDS ${fonte}
    COMMENT "Compressing ${nome}"
    VERBATIM)
  set(PACOTE_COMPRIMIDOS ${PACOTE_COMPRIMIDOS} ${saida}.gz PARENT_SCOPE)
endfunction()
pacote_comprime(${PACOTE_FONTE}/debian/changelog changelog.Debian)
# A manual page for every program in /usr/bin.
set(PACOTE_PROGRAMAS FilaEventos filaeventos-demo filaeventos-web)
foreach(programa IN LISTS PACOTE_PROGRAMAS)
  pacote_comprime(${PACOTE_FONTE}/man/${programa}.1 ${programa}.1)
  install(FILES ${PACOTE_SAIDA}/gz/${programa}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(pacote_documentos ALL DEPENDS ${PACOTE_COMPRIMIDOS})

install(TARGETS ${PACOTE_PROGRAMAS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
list(TRANSFORM PACOTE_PROGRAMAS PREPEND "${CMAKE_INSTALL_BINDIR}/" OUTPUT_VARIABLE PACOTE_EXECUTAVEIS)
if(TARGET commands)
  install(TARGETS commands RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/filaeventos)
  list(APPEND PACOTE_EXECUTAVEIS ${CMAKE_INSTALL_LIBEXECDIR}/filaeventos/commands)
endif()
# The call's voice, a module the program loads on first use (it looks beside itself, then here).
# Two levels below lib/: a library in lib/ or just below it has the package run ldconfig,
# which a private module needs not.
install(TARGETS filaeventos-voz LIBRARY DESTINATION lib/filaeventos/modulos)
list(APPEND PACOTE_EXECUTAVEIS lib/filaeventos/modulos/filaeventos-voz.so)
# A stripped install (cpack's) also drops the compiler's notes, as Debian's own packaging does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(executavel ${PACOTE_EXECUTAVEIS})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${executavel}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# The program reads it here when no deployment file sits beside the executable.
install(FILES ${PACOTE_FONTE}/implantacao.ini DESTINATION /etc/filaeventos)
# The web view's service unit, not enabled by the package (no maintainer script enables it).
install(FILES ${PACOTE_FONTE}/filaeventos-web.service DESTINATION /lib/systemd/system)
install(FILES ${PACOTE_FONTE}/filaeventos.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACOTE_FONTE}/filaeventos.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACOTE_SAIDA}/${FILAEVENTOS_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACOTE_SAIDA}/copyright ${PACOTE_SAIDA}/gz/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/filaeventos)
install(FILES ${PACOTE_FONTE}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME filaeventos)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filaeventos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PACOTE_REVISAO})
set(CPACK_PACKAGE_CONTACT "${FILAEVENTOS_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FILAEVENTOS_SITE}")
# Debian's form: a synopsis without a capital or a full stop, then paragraphs of lines that
# stay within 80 columns once cpack indents them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quadro da fila de espera das quadras de um clube esportivo")
set(CPACK_PACKAGE_DESCRIPTION [=[
O FilaEventos é o quadro da recepção de um clube esportivo: o operador
escolhe um local (um grupo de quadras), inscreve os sócios na fila de espera
desse local, sorteia a ordem da fila, manda a próxima equipe para uma quadra
livre e registra a saída da quadra. Os sócios em espera aparecem como cartões
com foto; um painel público mostra as quadras e as próximas equipes numa TV.

Os dados ficam nas bases Firebird do clube, abertas pelo motor embutido ou
por um servidor Firebird que vários computadores compartilham.

O pacote traz também o gerador de demonstração filaeventos-demo, que cria um
clube fictício para experimentar o quadro sem servidor, e o serviço
filaeventos-web, que mostra as filas ao vivo, somente leitura, em celulares e
TVs (unidade do systemd instalada desativada).]=])
if(TARGET commands)
  string(APPEND CPACK_PACKAGE_DESCRIPTION [=[ O reconhecimento
facial põe na fila o sócio que a câmera reconhece.]=])
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Linked libraries (Qt, libjpeg-turbo) come from dpkg-shlibdeps; the rest is loaded at run
# time: the Firebird client by file name, the embedded engine that opens a database string
# without a server (the demo's default), Qt's platform plugins and its Portuguese translation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, firebird3.0-server-core, qt6-qpa-plugins, qt6-translations-l10n")
# The face engine finds faces with the detector model Debian ships in opencv-data.
if(TARGET commands)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", opencv-data")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# The deployment settings are edited per installation: an upgrade must not overwrite them.
file(WRITE ${PACOTE_SAIDA}/conffiles "/etc/filaeventos/implantacao.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PACOTE_SAIDA}/conffiles)

include(CPack)
