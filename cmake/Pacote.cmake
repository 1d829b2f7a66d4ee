# The Debian package (cpack -G DEB in the build folder): the board, the demo builder, the
# deployment settings template in /etc/filaeventos, a desktop entry with its icon, and the
# face engine when this tree builds one. Included last, once every target exists.
include(GNUInstallDirs)

# cpack installs what is built; scripts/pacote.sh builds the tree first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS FilaEventos filaeventos-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET commands)
  install(TARGETS commands RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/filaeventos)
endif()
# The program reads it here when no deployment file sits beside the executable.
install(FILES ${CMAKE_SOURCE_DIR}/deploy/implantacao.ini DESTINATION /etc/filaeventos)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/filaeventos.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/filaeventos.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(FILAEVENTOS_MANTENEDOR "Equipe FilaEventos <filaeventos@localhost>" CACHE STRING "Maintainer written into the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filaeventos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${FILAEVENTOS_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quadro da fila de espera das quadras do clube")
set(CPACK_PACKAGE_DESCRIPTION "Fila de espera das quadras de um clube: locais, quadras, equipes, sorteio da ordem,\nentrada e saída de quadra, com fotos e reconhecimento facial. Inclui o gerador\nde demonstração filaeventos-demo.")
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
file(WRITE ${CMAKE_BINARY_DIR}/pacote/conffiles "/etc/filaeventos/implantacao.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/pacote/conffiles)

include(CPack)
