# Installation layout and the Debian package (CPack), for scripts/package.
#   /usr/bin/vestamar                      the program
#   /usr/share/vestamar/*.rtm              the templates (ProgramFolders finds them there)
#   /usr/share/applications, icons/hicolor, metainfo, man/man1, doc/vestamar
include(GNUInstallDirs)

# Installing or packaging builds only what it installs (scripts/package builds
# it first), not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)

configure_file(${packaging}/vestamar.metainfo.xml.in ${generated}/es.vestamar.Vestamar.metainfo.xml @ONLY)
configure_file(${packaging}/vestamar.1.in ${generated}/vestamar.1 @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)

# Debian wants these two compressed, without a time stamp in the archive.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(name vestamar.1 changelog)
  add_custom_command(OUTPUT ${generated}/${name}.gz
                     COMMAND ${GZIP_PROGRAM} -9nf -k ${generated}/${name}
                     DEPENDS ${generated}/${name}
                     VERBATIM)
endforeach()
add_custom_target(vestamar_package_files ALL
                  DEPENDS ${generated}/vestamar.1.gz ${generated}/changelog.gz)

install(TARGETS vestamar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VESTAMAR_TEMPLATES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vestamar)
install(FILES ${packaging}/vestamar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/icons/vestamar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${packaging}/icons/vestamar-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vestamar.png)
endforeach()
install(FILES ${generated}/es.vestamar.Vestamar.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/vestamar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vestamar)

# The libraries the program links come from dpkg-shlibdeps. The SQLite driver
# is a plugin Qt loads at run time, which no linker sees: its package is the
# one that holds the file, as dpkg knows it.
set(sql_plugin_location ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/sqldrivers/libqsqlite.so)
set(plugin_depends)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY AND EXISTS ${sql_plugin_location})
  execute_process(COMMAND ${DPKG_QUERY} -S ${sql_plugin_location}
                  OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE found)
  if(found EQUAL 0)
    string(REGEX REPLACE "^([^:]+).*" "\\1" plugin_package "${owner}")
    execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} ${plugin_package}
                    OUTPUT_VARIABLE plugin_version OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "^([0-9.]+).*" "\\1" plugin_version "${plugin_version}")
    set(plugin_depends "${plugin_package} (>= ${plugin_version})")
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestamar)
set(CPACK_PACKAGE_VENDOR Vestamar)
set(CPACK_PACKAGE_CONTACT "Vestamar <soporte@vestamar.es>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preparación e impresión de letras de cambio")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vestamar lleva los registros de empresas, clientes, bancos y sucursales,
monedas y formatos de impresión, y prepara las letras de cambio con sus
vencimientos, que imprime sobre el papel preimpreso, en una vista previa o
en un archivo PDF.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.vestamar.es/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${plugin_depends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/package)
include(CPack)
