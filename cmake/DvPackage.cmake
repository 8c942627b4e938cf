# What an installation holds and the Debian package made of it (cpack -G DEB):
# the executable in bin, its libraries in lib/dvtagdesk, the product files in share/dvtagdesk,
# the desktop entry with its icons and the man page. The help is compiled into the program.
include(GNUInstallDirs)

set(DV_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/dvtagdesk")
set(DV_PACKAGE_SOURCE "${PROJECT_SOURCE_DIR}/resources/package")
set(DV_PACKAGE_BUILD "${PROJECT_BINARY_DIR}/package-files")

install(TARGETS dvapc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's own shared libraries go to a private folder, which the executable and the
# libraries find relative to themselves.
set(DV_PRIVATE_LIB_DIR "lib/dvtagdesk")
install(TARGETS dvreport dvlogic dvscreens dvapp LIBRARY DESTINATION ${DV_PRIVATE_LIB_DIR})
set_target_properties(dvapc PROPERTIES INSTALL_RPATH "$ORIGIN/../${DV_PRIVATE_LIB_DIR}")
set_target_properties(dvreport dvlogic dvscreens dvapp PROPERTIES INSTALL_RPATH "$ORIGIN")
# productFilesDirectory() looks for these in ../share/dvtagdesk relative to the executable.
install(FILES ${PROJECT_SOURCE_DIR}/resources/DVAPCSR.txt ${PROJECT_SOURCE_DIR}/resources/PoweredBy.Txt
        DESTINATION ${DV_SHARE_DIR})
install(FILES ${DV_PACKAGE_SOURCE}/dvtagdesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: drawn once as SVG, rendered to the PNG sizes of desktops without SVG support.
set(DV_ICON_SVG "${PROJECT_SOURCE_DIR}/resources/icons/dvtagdesk.svg")
install(FILES ${DV_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(DV_RSVG_CONVERT rsvg-convert REQUIRED)
set(DV_ICON_PNGS)
foreach(size 48 128 256)
  set(png "${DV_PACKAGE_BUILD}/icons/${size}x${size}/dvtagdesk.png")
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DV_PACKAGE_BUILD}/icons/${size}x${size}
    COMMAND ${DV_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${DV_ICON_SVG}
    DEPENDS ${DV_ICON_SVG} VERBATIM)
  list(APPEND DV_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man page, with the project's version, compressed as Debian keeps man pages.
string(TIMESTAMP DV_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${DV_PACKAGE_SOURCE}/dvapc.1.in ${DV_PACKAGE_BUILD}/dvapc.1 @ONLY)
find_program(DV_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${DV_PACKAGE_BUILD}/dvapc.1.gz
  COMMAND ${DV_GZIP} -9 -n -c ${DV_PACKAGE_BUILD}/dvapc.1 > ${DV_PACKAGE_BUILD}/dvapc.1.gz
  DEPENDS ${DV_PACKAGE_BUILD}/dvapc.1)
install(FILES ${DV_PACKAGE_BUILD}/dvapc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(dv_package_files ALL DEPENDS ${DV_ICON_PNGS} ${DV_PACKAGE_BUILD}/dvapc.1.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dvtagdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dorvia Motor Vehicle Agencies")
set(CPACK_PACKAGE_CONTACT "DV Tagdesk developers <tagdesk@dorvia.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock desk of a Dorvia motor-vehicle agency office")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "stock desk of a Dorvia motor-vehicle agency office\n"
    " DV Tagdesk keeps the agency's serialised stock (licence plates, decals, blank\n"
    " title forms) from the state's series in the vault to the dealers, fills dealer\n"
    " orders from the host, prints packing lists, labels, titles, notices and\n"
    " reports, and accounts for every item and every clerk's change.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Every shared library the executable links, as dpkg-shlibdeps finds them ...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ... and what it loads at run time: the reports' typefaces, a sans-serif typeface for the
# windows (on a machine with no other fonts the system's sans-serif would otherwise fall to a
# monospaced report face), the desktop's Qt platform plugins and the Qt SQLite driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-ocr-a, fonts-dejavu-core, qt6-qpa-plugins, libqt6sql6-sqlite")
# An agency whose database is on a PostgreSQL server also needs the Qt PostgreSQL driver, and
# the server's client tools for its backups and restores.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql, postgresql-client")
include(CPack)
