# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# A Debian package of the installed files (cpack -G DEB in the build folder). Its Depends come
# from dpkg-shlibdeps; the sound theme and libcanberra's PulseAudio output are recommended only,
# because without them the program falls back to the window system's bell, and so are Qt's
# translations, without which the file dialog and the boxes' buttons stay in English.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrill)
set(CPACK_PACKAGE_VENDOR "Quendrill maintainers")
set(CPACK_PACKAGE_CONTACT "Quendrill maintainers <maintainers@quendrill.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unlock every progress setting of a game profile")
# Lines of a control file's description stay under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quendrill edits a game's profile database, an SQLite 3 file named"
    "profiles.db3: one click and every progress setting in it is set to true,"
    "in place. Nothing else in the file is touched, and the program keeps no"
    "settings, logs or files of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Named as Debian names it, and known here, so that the package's tests can find it.
execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_FILE_NAME
    ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, libcanberra-pulse, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_PROJECT_CONFIG_FILE ${QUENDRILL_CPACK_OPTIONS})
include(CPack)
