#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Writes into the folder OUTPUT the terms of everything Quendrill.exe holds besides our own code,
# one notice per origin, with Windows' line ends: SQLite from the amalgamation's folder, and the
# toolchain's runtime files that the link map MAP shows were linked in, with the Debian package
# of each. A file from a package that no notice covers stops the build, rather than leave its
# terms out. Run by the Windows build after linking the program.
# Usage: notices.sh MAP SQLITE_FOLDER SOURCE_TREE OUTPUT
set -euo pipefail
map=$1 sqlite=$2 tree=$3 out=$4
export LC_ALL=C

# The packages whose files the program may link in besides SQLite, by the notice that gives
# their terms.
GCC_RUNTIME_PACKAGES=(gcc-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-win32)
MINGW_RUNTIME_PACKAGES=(mingw-w64-x86-64-dev)

crlf() {
    sed 's/\r*$/\r/'
}

# Our own lines of a notice, wrapped for an editor that does not wrap them.
wrap() {
    fold -s -w 78 | sed 's/ *$//'
}

# The toolchain's files that went into the program, as "PACKAGE FILE" lines: the archives the
# link map shows members of and the objects it loaded; our own, in the source or build tree,
# are left out.
linked_toolchain_files() {
    local file package
    { sed -n 's|^\(/[^( ]*\.a\)(.*|\1|p' "$map"; sed -n 's|^LOAD \(/.*\.o\)$|\1|p' "$map"; } |
        while read -r file; do realpath "$file"; done |
        awk -v tree="$(realpath "$tree")/" -v build="$(realpath "$(dirname "$map")")/" \
            'index($0, tree) != 1 && index($0, build) != 1' | sort -u |
        while read -r file; do
            package=$(dpkg-query -S "$file" | cut -d: -f1) || exit 1
            echo "$package $file"
        done
}

# Writes the notice $1 of what the packages after the first three arguments put into the
# program: what that is ($2), which of their files did so (from the list $3), then the Debian
# copyright files of the packages, each file once.
write_notice() {
    local notice=$1 what=$2 linked=$3
    shift 3
    local package file copyrights
    copyrights=$(for package in "$@"; do realpath "/usr/share/doc/$package/copyright"; done |
        sort -u)
    {
        echo "Quendrill.exe holds $what. They come from these files of Debian's packages:" | wrap
        echo
        while read -r package file; do
            if [[ " $* " == *" $package "* ]]; then
                echo "    $file ($package $(dpkg-query -W -f='${Version}' "$package"))"
            fi
        done <<<"$linked"
        echo
        echo "Debian's copyright file of the packages follows."
        while read -r file; do
            echo
            cat "$file"
        done <<<"$copyrights"
    } | crlf >"$notice"
}

linked=$(linked_toolchain_files)
while read -r package _; do
    if [[ " ${GCC_RUNTIME_PACKAGES[*]} ${MINGW_RUNTIME_PACKAGES[*]} " != *" $package "* ]]; then
        echo "Quendrill.exe links in files of $package, which no notice covers" >&2
        exit 1
    fi
done <<<"$linked"

mkdir -p "$out"
{
    echo "Quendrill.exe holds SQLite, built from Debian's source package \
$(cat "$sqlite/source"). SQLite is in the public domain; its source says so in LICENSE.md:" | wrap
    echo
    cat "$sqlite/LICENSE.md"
    echo
    echo "Debian's copyright file of the source package follows."
    echo
    cat "$sqlite/copyright"
} | crlf >"$out/SQLite.txt"
write_notice "$out/GCC-runtime.txt" "GCC's runtime libraries (libgcc, libstdc++ and their \
start-up code), under the GNU General Public License, version 3 or later, with the GCC Runtime \
Library Exception, version 3.1, whose text is in the copyright file below" "$linked" \
    "${GCC_RUNTIME_PACKAGES[@]}"
write_notice "$out/MinGW-w64-runtime.txt" "the MinGW-w64 runtime (the C runtime's start-up \
and support code, the import libraries of Windows' DLLs, and what the headers it is compiled \
against put into the code)" "$linked" \
    "${MINGW_RUNTIME_PACKAGES[@]}"
