# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# CPack's post-build script: rewrites each package it has just made so that its bytes depend on
# the sources alone, not on who builds it, under which umask or on which file system. CMake 3.25
# takes an archive's member owners, folder modes and member order from the staging folders as
# they are on disk, and its Debian generator adds the folders' own sizes, which are the file
# system's, into Installed-Size. The members keep their date, SOURCE_DATE_EPOCH, and TZ is UTC:
# both are set by the project's CPack options.

# The zip, with Debian's tool for it: members in name order, owned by uid and gid 0, dated
# SOURCE_DATE_EPOCH, with mode 755 (folders and programs) or 644.
function(normalise_zip zip)
    find_program(strip_nondeterminism strip-nondeterminism)
    if(NOT strip_nondeterminism)
        message(FATAL_ERROR "strip-nondeterminism is missing: install Debian's package of it")
    endif()
    execute_process(COMMAND ${strip_nondeterminism} --type zip
            --timestamp $ENV{SOURCE_DATE_EPOCH} ${zip}
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The Debian package, unpacked and built again by dpkg-deb: members owned by root, folders 755,
# and Installed-Size counted as dpkg-gencontrol counts it, one KiB for each started KiB of a
# file and one for each folder, whatever size the file system gives folders.
function(normalise_deb deb)
    get_filename_component(tree ${deb} DIRECTORY)
    set(tree ${tree}/normalised-tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)

    set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
        WORLD_EXECUTE)
    file(CHMOD ${tree} DIRECTORY_PERMISSIONS ${folder_mode})
    set(size 1)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
    foreach(entry IN LISTS entries)
        set(path ${tree}/${entry})
        if(IS_SYMLINK ${path})
            # A link's size is its target's name, shorter than a KiB.
            math(EXPR size "${size} + 1")
        elseif(IS_DIRECTORY ${path})
            file(CHMOD ${path} DIRECTORY_PERMISSIONS ${folder_mode})
            if(NOT entry STREQUAL DEBIAN)
                math(EXPR size "${size} + 1")
            endif()
        elseif(NOT entry MATCHES "^DEBIAN/")
            file(SIZE ${path} bytes)
            math(EXPR size "${size} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()

    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control
        "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")

    file(REMOVE ${deb})
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endfunction()

# The portable folder's archive, unpacked and packed again by GNU tar: members in name order,
# owned by uid and gid 0, dated SOURCE_DATE_EPOCH, with mode 755 (folders and programs) or 644;
# compressed by one xz thread, whose output depends on nothing else.
function(normalise_tar_xz archive)
    get_filename_component(tree ${archive} DIRECTORY)
    set(tree ${tree}/normalised-tree)
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    execute_process(COMMAND tar -xf ${archive} -C ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB tops RELATIVE ${tree} ${tree}/*)
    execute_process(
        COMMAND tar --sort=name --owner=0 --group=0 --numeric-owner
            --mtime=@$ENV{SOURCE_DATE_EPOCH} --mode=u=rwX,go=rX --format=gnu
            -C ${tree} -cf - ${tops}
        COMMAND xz --threads=1 --stdout
        OUTPUT_FILE ${archive}.normalised
        COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${archive}.normalised ${archive})
    file(REMOVE_RECURSE ${tree})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        normalise_zip(${package})
    elseif(package MATCHES "\\.tar\\.xz$")
        normalise_tar_xz(${package})
    elseif(package MATCHES "\\.deb$")
        normalise_deb(${package})
    else()
        message(FATAL_ERROR "No normalisation is known for the package ${package}")
    endif()
endforeach()
