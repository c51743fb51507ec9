# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Run at install time, once the program is in place, for the portable folder: copies in, from
# this Debian system, every library the program, its Qt plugins and libcanberra's PulseAudio
# driver load beyond the desktop floor, each found through the run path of the file that needs
# it; Qt's translations and the two freedesktop sounds; and in third-party/ the terms of
# all of it and where its exact sources are. Given by the install rules before it:
# QUENDRILL_PORTABLE_PLUGINS (Qt's plugin files), QUENDRILL_PORTABLE_CANBERRA_DRIVER,
# QUENDRILL_PORTABLE_TRANSLATIONS (Qt's translations folder), QUENDRILL_PORTABLE_PATCHELF and
# QUENDRILL_PORTABLE_SCAN (a folder of the build's own, to read the program in).
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Left to the machine: the desktop floor, each library by its exact name. GLVND's libOpenGL.so.0,
# which Qt's GUI library asks for, is off it (many fresh desktops lack its package) and is
# dispatch that must be the machine's own: its libGL.so.1, on the floor, exports every entry
# point libOpenGL.so.0 does, through the same dispatch, so the copies carried ask for that one
# instead. What must match the machine is never carried: were a file to need one of these off
# the floor, the build stops rather than carry it.
include(${CMAKE_CURRENT_LIST_DIR}/QuendrillDesktopFloor.cmake)
set(opengl libOpenGL.so.0)
set(opengl_instead libGL.so.1)
set(machine_only
    "^ld-linux"
    "^lib(c|dl|m|mvec|pthread|rt|resolv|util|anl|thread_db|BrokenLocale|nss_.*)\\.so"
    "^lib(stdc\\+\\+|gcc_s)\\.so"
    "^lib(GL|EGL|GLdispatch|GLX|OpenGL|glapi|gbm|drm|vulkan)\\.so"
    "^lib(X11|X11-xcb|xcb)\\.so")
desktop_floor_column(0 floor)
set(left_to_machine)
foreach(library IN LISTS floor opengl)
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern ${library})
    list(APPEND left_to_machine "^${pattern}$")
endforeach()

# Copies source to destination, following links to the file itself, and keeps source for the
# notices.
function(carry source destination)
    file(REAL_PATH ${source} real)
    get_filename_component(parent ${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(COPY_FILE ${real} ${destination})
    set_property(GLOBAL APPEND PROPERTY quendrill_carried ${source})
endfunction()

# Fits a carried ELF file to the folder: the loader looks first for what it needs in path, a
# folder relative to the file's own, and finds GL's entry points in the machine's libGL.so.1.
function(fit_to_folder file path)
    execute_process(COMMAND ${QUENDRILL_PORTABLE_PATCHELF} --set-rpath ${path} ${file}
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${QUENDRILL_PORTABLE_PATCHELF} --print-needed ${file}
        OUTPUT_VARIABLE needed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" needed "${needed}")
    list(FIND needed ${opengl} at)
    if(at GREATER -1)
        execute_process(COMMAND ${QUENDRILL_PORTABLE_PATCHELF}
            --replace-needed ${opengl} ${opengl_instead} ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endfunction()

# The program is read without its run path, from a copy outside the folder: the folder may hold
# the copies of an earlier install already, which are not what to carry.
set(scanned ${QUENDRILL_PORTABLE_SCAN}/Quendrill)
file(MAKE_DIRECTORY ${QUENDRILL_PORTABLE_SCAN})
file(COPY_FILE ${folder}/Quendrill ${scanned})
execute_process(COMMAND ${QUENDRILL_PORTABLE_PATCHELF} --remove-rpath ${scanned}
    COMMAND_ERROR_IS_FATAL ANY)
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${scanned}
    MODULES ${QUENDRILL_PORTABLE_PLUGINS} ${QUENDRILL_PORTABLE_CANBERRA_DRIVER}
    PRE_EXCLUDE_REGEXES ${left_to_machine}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
    message(FATAL_ERROR "Libraries to carry that this system lacks: ${missing}")
endif()
foreach(library IN LISTS libraries)
    get_filename_component(name ${library} NAME)
    foreach(pattern IN LISTS machine_only)
        if(name MATCHES "${pattern}")
            message(FATAL_ERROR "${name} must be the machine's own, but is not on the desktop "
                "floor (cmake/QuendrillDesktopFloor.cmake): it is not carried")
        endif()
    endforeach()
    carry(${library} ${folder}/lib/${name})
    fit_to_folder(${folder}/lib/${name} "$ORIGIN")
endforeach()
foreach(plugin IN LISTS QUENDRILL_PORTABLE_PLUGINS)
    get_filename_component(name ${plugin} NAME)
    get_filename_component(kind ${plugin} DIRECTORY)
    get_filename_component(kind ${kind} NAME)
    carry(${plugin} ${folder}/plugins/${kind}/${name})
    fit_to_folder(${folder}/plugins/${kind}/${name} "$ORIGIN/../../lib")
endforeach()
# Under the name of libcanberra's own drivers folder, which the program maps to this one.
get_filename_component(driver_folder ${QUENDRILL_PORTABLE_CANBERRA_DRIVER} DIRECTORY)
get_filename_component(driver_folder ${driver_folder} NAME)
get_filename_component(name ${QUENDRILL_PORTABLE_CANBERRA_DRIVER} NAME)
carry(${QUENDRILL_PORTABLE_CANBERRA_DRIVER} ${folder}/lib/${driver_folder}/${name})
fit_to_folder(${folder}/lib/${driver_folder}/${name} "$ORIGIN/..")

# Qt reads this beside the program: its plugins and translations are the folder's own.
file(WRITE ${folder}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
file(GLOB translations ${QUENDRILL_PORTABLE_TRANSLATIONS}/qtbase_*.qm)
foreach(translation IN LISTS translations)
    get_filename_component(name ${translation} NAME)
    carry(${translation} ${folder}/translations/${name})
endforeach()
# The two sounds the program plays, from Debian's freedesktop theme, for a machine without one.
set(theme /usr/share/sounds/freedesktop)
foreach(sound index.theme stereo/bell.oga stereo/dialog-error.oga)
    carry(${theme}/${sound} ${folder}/share/sounds/freedesktop/${sound})
endforeach()

# The Debian package that installed path, which dpkg may know by the path with or without /usr.
function(debian_package path result)
    file(REAL_PATH ${path} real)
    set(candidates ${path} ${real})
    foreach(candidate IN LISTS path real)
        if(candidate MATCHES "^/usr(/.*)$")
            list(APPEND candidates ${CMAKE_MATCH_1})
        else()
            list(APPEND candidates /usr${candidate})
        endif()
    endforeach()
    foreach(candidate IN LISTS candidates)
        execute_process(COMMAND dpkg-query --search ${candidate}
            OUTPUT_VARIABLE found RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND found MATCHES "^([^:, ]+)")
            set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "No Debian package installed ${path}")
endfunction()

# The terms of everything carried: each package's copyright file, the common licence texts they
# refer to (the LGPL among them, Qt's), and the exact sources, named as Debian's source packages
# and versions.
get_property(carried GLOBAL PROPERTY quendrill_carried)
set(packages)
foreach(source IN LISTS carried)
    debian_package(${source} package)
    list(APPEND packages ${package})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
file(MAKE_DIRECTORY ${folder}/third-party/common-licenses)
set(common_licenses)
foreach(package IN LISTS packages)
    file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
    file(COPY_FILE ${copyright} ${folder}/third-party/${package}.copyright)
    file(STRINGS ${copyright} mentions REGEX "/usr/share/common-licenses/[A-Za-z0-9.+-]+")
    foreach(mention IN LISTS mentions)
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" names
            "${mention}")
        list(APPEND common_licenses ${names})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES common_licenses)
foreach(license IN LISTS common_licenses)
    if(EXISTS ${license})
        get_filename_component(name ${license} NAME)
        file(REAL_PATH ${license} real)
        file(COPY_FILE ${real} ${folder}/third-party/common-licenses/${name})
    endif()
endforeach()
execute_process(
    COMMAND dpkg-query --show
        "--showformat=\${Package}\t\${Version}\t\${source:Package}\t\${source:Version}\n"
        ${packages}
    OUTPUT_VARIABLE versions COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${folder}/third-party/SOURCES.txt
"The libraries in lib/, the Qt plugins in plugins/, the translations in translations/ and the
sounds in share/sounds/ are Debian 12's own builds, copied from its packages unchanged but for
the run paths of the programs among them (set with patchelf, so that they find each other in
this folder) and, in those that ask for GLVND's libOpenGL.so.0, that need, which names the
machine's libGL.so.1 instead (the same GL entry points, on more systems). Each package's
copyright file is here, as PACKAGE.copyright, and the licence texts they refer to are in
common-licenses/.

Their exact sources are Debian's source packages below, at these versions. On a Debian system,
\"apt-get source SOURCE=VERSION\" fetches one; Debian keeps every version it has published.

Package\tVersion\tSource\tSource version
${versions}")
