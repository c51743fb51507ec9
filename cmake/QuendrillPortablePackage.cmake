# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The portable Linux release, Quendrill-VERSION-linux-x86_64.tar.xz (cpack in the build folder,
# the "portable" package preset): one folder to unpack anywhere, with the program at its top and
# every library, Qt plugin, translation and sound it loads beyond the desktop floor, which
# cmake/QuendrillPortableFolder.cmake gathers from this Debian system at install time. Built on
# Debian 12, so it asks no newer C library than 2.36 of the machine.
find_package(Qt6 REQUIRED COMPONENTS Gui)
# Debian's Qt does not load its plugins' targets with Qt6Gui; they are found each by its name.
foreach(plugin QXcbIntegrationPlugin QComposePlatformInputContextPlugin)
    find_package(Qt6${plugin} REQUIRED CONFIG PATHS ${Qt6Gui_DIR} NO_DEFAULT_PATH)
endforeach()
find_package(PkgConfig REQUIRED)
find_program(PATCHELF patchelf REQUIRED)
pkg_get_variable(CANBERRA_LIBDIR libcanberra libdir)
get_target_property(qtpaths Qt6::qtpaths LOCATION)
execute_process(COMMAND ${qtpaths} --query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(texts ${PROJECT_BINARY_DIR}/portable-texts)
configure_file(LICENSE ${texts}/LICENSE COPYONLY)
configure_file(resources/portable/README.txt ${texts}/README.txt COPYONLY)
install(FILES ${texts}/LICENSE ${texts}/README.txt DESTINATION .)

# Qt's X11 platform and its compose input (dead keys and the compose key in the file dialog).
install(CODE "
    set(QUENDRILL_PORTABLE_PLUGINS
        \"$<TARGET_FILE:Qt6::QXcbIntegrationPlugin>\"
        \"$<TARGET_FILE:Qt6::QComposePlatformInputContextPlugin>\")
    set(QUENDRILL_PORTABLE_CANBERRA_DRIVER \"${CANBERRA_LIBDIR}/libcanberra-0.30/libcanberra-pulse.so\")
    set(QUENDRILL_PORTABLE_TRANSLATIONS \"${qt_translations}\")
    set(QUENDRILL_PORTABLE_PATCHELF \"${PATCHELF}\")
    set(QUENDRILL_PORTABLE_SCAN \"${PROJECT_BINARY_DIR}/portable-scan\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QuendrillPortableFolder.cmake)

set(CPACK_GENERATOR TXZ)
set(CPACK_PACKAGE_NAME Quendrill)
# Known here, so that the folder's tests can find it.
set(QUENDRILL_PORTABLE_ARCHIVE Quendrill-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_FILE_NAME ${QUENDRILL_PORTABLE_ARCHIVE})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# CPack's own archive is packed again, in one thread, by its post-build script: this first one
# may take every processor.
set(CPACK_ARCHIVE_THREADS 0)
set(CPACK_PROJECT_CONFIG_FILE ${QUENDRILL_CPACK_OPTIONS})
include(CPack)
