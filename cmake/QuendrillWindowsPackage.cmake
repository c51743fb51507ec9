# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The Windows release, Quendrill-VERSION-win64.zip (cpack -G ZIP in the build folder, the
# "windows" package preset): the program, its licence and a README for Windows users, with
# Windows' line ends so that any editor there shows them as they are meant, and in third-party/
# the terms of what is linked into the program, written from the link map once it is linked.
install(TARGETS Quendrill RUNTIME DESTINATION .)

set(zip_texts ${PROJECT_BINARY_DIR}/zip-texts)
configure_file(LICENSE ${zip_texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(resources/windows/README.txt ${zip_texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${zip_texts}/LICENSE.txt ${zip_texts}/README.txt DESTINATION .)

if(QUENDRILL_SQLITE_AMALGAMATION)
    set(notices_dir ${PROJECT_BINARY_DIR}/third-party)
    set(notices ${notices_dir}/GCC-runtime.txt ${notices_dir}/MinGW-w64-runtime.txt
        ${notices_dir}/SQLite.txt)
    add_custom_command(OUTPUT ${notices}
        COMMAND bash ${PROJECT_SOURCE_DIR}/resources/windows/notices.sh
            ${PROJECT_BINARY_DIR}/Quendrill.map ${QUENDRILL_SQLITE_AMALGAMATION}
            ${PROJECT_SOURCE_DIR} ${notices_dir}
        DEPENDS Quendrill ${PROJECT_SOURCE_DIR}/resources/windows/notices.sh
        COMMENT "Writing the notices of what Quendrill.exe links in"
        VERBATIM)
    add_custom_target(quendrill_notices ALL DEPENDS ${notices})
    install(FILES ${notices} DESTINATION third-party)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quendrill)
set(CPACK_PACKAGE_FILE_NAME Quendrill-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${QUENDRILL_CPACK_OPTIONS})
include(CPack)
