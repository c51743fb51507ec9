#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The portable folder's archive as a player and the loader meet it: one top folder with the
# program at its top; every ELF file in it asking no version of a C library symbol newer than
# Debian 12's (2.36), so that older and newer systems alike can run it, and finding what the
# folder carries through a run path relative to itself, and needing nothing that the folder does
# not carry but what is on the desktop floor, FLOOR (the libraries every fresh desktop has:
# cmake/QuendrillDesktopFloor.cmake); nothing carried of what must be the machine's own. Prints
# what it carries and what it leaves to the machine, for the record.
# Usage: folder.sh ARCHIVE FLOOR...
set -euo pipefail
archive=$(realpath "$1")
shift
# A set rather than a pipe into grep -q: grep leaving at the first match cuts off the writer,
# whose SIGPIPE pipefail would report as a miss.
declare -A on_floor
for library in "$@"; do on_floor[$library]=1; done
source "$(dirname "$0")/../../scripts/lib/harness.sh"

tops=$(tar -tf "$archive" | cut -d/ -f1 | sort -u)
[ "$(wc -l <<<"$tops")" = 1 ] || fail "more than one top folder: $tops"
tar -xf "$archive" -C "$work"
folder=$work/$tops
[ -x "$folder/Quendrill" ] || fail "no program Quendrill at the top"

newest=0
newest_cxx=0
left=()
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    name=${file#"$folder"/}
    asked=$(objdump -T "$file" | { grep -o 'GLIBC_[0-9.]*' || echo GLIBC_0; } |
        sed 's/GLIBC_//' | sort -V | tail -n1)
    if [ "$(printf '%s\n' "$asked" 2.36 | sort -V | tail -n1)" != 2.36 ]; then
        fail "$name asks GLIBC_$asked, newer than Debian 12's 2.36"
    fi
    newest=$(printf '%s\n' "$asked" "$newest" | sort -V | tail -n1)
    cxx=$(objdump -T "$file" | { grep -o 'GLIBCXX_[0-9.]*' || echo GLIBCXX_0; } |
        sed 's/GLIBCXX_//' | sort -V | tail -n1)
    newest_cxx=$(printf '%s\n' "$cxx" "$newest_cxx" | sort -V | tail -n1)
    runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [[ $runpath == '$ORIGIN'* ]] || fail "$name does not find the folder's libraries: run path '$runpath'"
    while IFS= read -r needed; do
        [ -e "$folder/lib/$needed" ] && continue
        [ -n "${on_floor[$needed]-}" ] ||
            fail "$name needs $needed, which the folder does not carry and the desktop floor does not have"
        left+=("$needed")
    done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done < <(find "$folder" -type f -print0)

# The machine's own, which must match it: never carried.
base='^(ld-linux|lib(c|m|stdc\+\+|gcc_s|GL|EGL|GLX|GLdispatch|OpenGL|X11|xcb|fontconfig|freetype|harfbuzz|glib-2\.0|dbus-1|pulse|asound|z|expat)\.so)'
carried_base=$(ls "$folder/lib" | grep -E "$base" || true)
[ -z "$carried_base" ] || fail "the folder carries the machine's own: $carried_base"

echo "archive: $(du -k "$archive" | cut -f1) KiB packed, $(du -sk "$folder" | cut -f1) KiB unpacked"
echo "the newest symbol versions asked: GLIBC_$newest, of the C++ runtime GLIBCXX_$newest_cxx"
echo "carried in lib/: $(cd "$folder/lib" && find . -type f -printf '%P\n' | sort | tr '\n' ' ')"
echo "left to the machine: $(printf '%s\n' "${left[@]}" | sort -u | tr '\n' ' ')"
