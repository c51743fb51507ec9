# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Compiler settings shared by every target of ours; they live on the targets, not globally.
# Warnings become errors only where CMAKE_COMPILE_WARNING_AS_ERROR asks for it, as the project's
# own checks do: a newer compiler's new warning must not stop a packager's release build.
function(quendrill_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QUENDRILL_FUZZ)
        # Coverage for libFuzzer on our code; the fuzz executables add the fuzzer's main.
        target_compile_options(${target} PRIVATE
            -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    elseif(QUENDRILL_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    # The same sources make the same program, wherever they are built: no path of the folders in
    # it. The build folder may lie inside the sources, and the last map given is tried first.
    target_compile_options(${target} PRIVATE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
    if(WIN32)
        # One executable that runs on any Windows: the C and C++ runtimes linked in, so that
        # only the system's own DLLs are imported. No link time in its header.
        target_link_options(${target} PRIVATE -static -Wl,--no-insert-timestamp)
        quendrill_windows_protections(${target})
    endif()
endfunction()

# The protections GCC gives a static Windows program: a canary in every function with arrays or
# addresses of locals, and mingw-w64's checked string and print functions where a buffer's size
# is known (level 2, the highest its headers know; only with optimisation). Both call into GCC's
# libssp, which the driver links in, statically here, when the flag is given at the link too.
# ASLR with 64-bit entropy and DEP are binutils' defaults for PE, named here so that they stay.
function(quendrill_windows_protections target)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
    target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
    target_link_options(${target} PRIVATE -fstack-protector-strong
        -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
endfunction()
