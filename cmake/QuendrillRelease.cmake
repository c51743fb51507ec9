# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The release, as its Debian changelog entry states it (dpkg takes a package's date from there
# too). The version is written once, in project(); the entry must name it. The entry's date is
# the one time stamp of a release build (SOURCE_DATE_EPOCH, unless the caller gives one), so
# that any copy of the same sources, a clone or an unpacked archive, gives the same bytes; the
# metainfo's release and the manual page show it as a day.
set(QUENDRILL_CHANGELOG ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUENDRILL_CHANGELOG})
file(STRINGS ${QUENDRILL_CHANGELOG} entry_line LIMIT_COUNT 1)
string(REGEX REPLACE "^quendrill \\(([^)]*)\\).*" "\\1" changelog_version "${entry_line}")
if(NOT changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "resources/debian/changelog's last entry is version ${changelog_version}, "
        "not the project's ${PROJECT_VERSION}")
endif()

# The entry's trailer line: " -- NAME <MAIL>  Tue, 15 Dec 2026 12:00:00 +0000".
file(STRINGS ${QUENDRILL_CHANGELOG} trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
string(REGEX REPLACE "^ -- .*>  (.*)$" "\\1" QUENDRILL_RELEASE_DATE_RFC2822 "${trailer}")
execute_process(COMMAND date --utc --date "${QUENDRILL_RELEASE_DATE_RFC2822}" +%s
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The changelog's date '${QUENDRILL_RELEASE_DATE_RFC2822}' is not a date")
endif()
execute_process(COMMAND date --utc --date @${release_epoch} +%F
    OUTPUT_VARIABLE QUENDRILL_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUENDRILL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(QUENDRILL_SOURCE_DATE_EPOCH ${release_epoch})
endif()

# CPack dates its archives' members SOURCE_DATE_EPOCH, which it reads from its environment:
# its project configuration sets it there, so that a plain cpack gives the release's bytes. A
# zip also holds each date as a local time: read in UTC, it is the same in every time zone.
# What CPack still takes from the builder (owners, folder modes, member order, the file
# system's folder sizes) its post-build script takes out of each package again.
set(QUENDRILL_CPACK_OPTIONS ${PROJECT_BINARY_DIR}/QuendrillCPackOptions.cmake)
set(normalise_script ${PROJECT_SOURCE_DIR}/cmake/QuendrillNormalisePackage.cmake)
file(CONFIGURE OUTPUT ${QUENDRILL_CPACK_OPTIONS}
    CONTENT [[
set(ENV{SOURCE_DATE_EPOCH} @QUENDRILL_SOURCE_DATE_EPOCH@)
set(ENV{TZ} UTC)
set(CPACK_POST_BUILD_SCRIPTS "@normalise_script@")
]] @ONLY)
