# The Debian package of both programs, the widget plug-in and the data, made
# by CPack from a build configured with WAYVISTA_DEBIAN_PACKAGE for the prefix
# /usr (the "deb" preset; scripts/package-deb).
option(WAYVISTA_DEBIAN_PACKAGE "Add the Debian package's own files and CPack settings" OFF)
if(NOT WAYVISTA_DEBIAN_PACKAGE)
  return()
endif()
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package installs into /usr; configure with CMAKE_INSTALL_PREFIX=/usr.")
endif()

set(wayvista_deb_revision 1)
set(wayvista_deb_docs ${CMAKE_INSTALL_DATADIR}/doc/wayvista)
set(wayvista_deb_folder ${CMAKE_CURRENT_LIST_DIR})

# The package's copyright file, its changelog (compressed as the policy
# wants: gzip -9n, no name or time stamp) and the reasons for the few lintian
# remarks that do not apply to it.
configure_file(${wayvista_deb_folder}/changelog.in ${PROJECT_BINARY_DIR}/deb/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/deb/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${wayvista_deb_folder}/copyright ${PROJECT_BINARY_DIR}/deb/changelog.Debian.gz
        DESTINATION ${wayvista_deb_docs})
install(FILES ${wayvista_deb_folder}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME wayvista)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wayvista)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${wayvista_deb_revision})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wayvista <packages@wayvista.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wayvista.app/)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "record of the places you have been, pinned on a globe
Wayvista keeps one person's record of the places they have been - zoos,
aquariums, national parks, sports venues by league and cruise ports - as
pins on a slowly turning 3D globe. Visits carry a date, a note, a rating and
photos; collections show progress and earn badges.
.
The package also holds wayvista-widget-host, which shows the progress widget
on the desktop. Records stay in the person's own data folder.")
# The libraries come from the programs and the plug-in themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load or start at run time, which dpkg-shlibdeps cannot see:
# - libgl1-mesa-dri: the globe is drawn with OpenGL, by Mesa's drivers (the
#   software one where the machine has no graphics card);
# - libqt6positioning6-plugins, geoclue-2.0: "I'm Here" asks the desktop's
#   location service through Qt's GeoClue plug-in;
# - xdg-utils: links to the data sources and mail open through xdg-open.
# Fonts come with fontconfig, which the Qt libraries already pull in, and the
# X11 platform plug-in with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libqt6positioning6-plugins, geoclue-2.0, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
