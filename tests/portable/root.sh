#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Makes, once, a root of Debian RELEASE (bookworm: Debian 12, the portable folder's base; trixie:
# Debian 13, a stand-in for a rolling system whose every base library is newer) in the folder
# ROOT: debootstrap's minbase variant with the desktop floor's PACKAGES added (named as Debian 13
# names them: cmake/QuendrillDesktopFloor.cmake), with what they depend on, and a font, and
# nothing else. A root made before with the same packages is kept; one left half-made by a
# stopped run, or made with others, is made again. Runs as root (through sudo otherwise), as
# debootstrap must.
# Usage: root.sh RELEASE ROOT PACKAGE...
set -euo pipefail
release=$1
root=$2
shift 2
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

# fontconfig-config brings DejaVu into each of the four desktops the floor is read from; without a
# font no desktop draws text.
base=("$@" fonts-dejavu-core)
case $release in
bookworm) base=("${base[@]/%t64/}") ;; # Debian 13 renamed these for its 64-bit time_t
trixie) ;;
*)
    echo "unknown release: $release" >&2
    exit 2
    ;;
esac

made=$root/.made-by-quendrill
[ "$(cat "$made" 2>/dev/null)" = "${base[*]}" ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
ensure_packages debootstrap
archive=$(debian_archive)
"${sudo[@]}" rm -rf "$root"
mkdir -p "$(dirname "$root")"
echo "Making a Debian $release root with the desktop floor in $root, from $archive"
"${sudo[@]}" debootstrap --variant=minbase --include="$(IFS=,; echo "${base[*]}")" \
    "$release" "$root" "$archive" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
# Debian 12's Mesa drivers bring ICU, through LLVM and libxml2: the folder carries its own, and
# a root without any shows that it is the folder's that is loaded.
"${sudo[@]}" chroot "$root" sh -c \
    'dpkg-query -W -f="\${Package}\n" "libicu*" 2>/dev/null | xargs -r dpkg --purge --force-depends' \
    >>"$root.log" 2>&1
echo "${base[*]}" | "${sudo[@]}" tee "$made" >/dev/null
