#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Makes, once, a root of Debian RELEASE (bookworm: Debian 12, the portable folder's base; trixie:
# Debian 13, a stand-in for a rolling system whose every base library is newer) in the folder
# ROOT: debootstrap's minbase variant, with only a desktop's base set added, the libraries the
# portable folder leaves to the machine (and a font, without which no desktop draws text). A
# root made before is kept; one left half-made by a stopped run is made again. Runs as root
# (through sudo otherwise), as debootstrap must.
# Usage: root.sh RELEASE ROOT
set -euo pipefail
release=$1
root=$2
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

made=$root/.made-by-quendrill
[ -e "$made" ] && exit 0

base=(libc6 libstdc++6 libgcc-s1 libegl1 libglx0 libopengl0 libgl1
      libx11-6 libx11-xcb1 libxcb1 libxcb-randr0 libxcb-render0 libxcb-shape0 libxcb-shm0
      libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libice6 libsm6
      libfontconfig1 fonts-dejavu-core libfreetype6 libharfbuzz0b
      libdbus-1-3 libpulse0 zlib1g libexpat1 libuuid1 libgpg-error0)
case $release in
bookworm) base+=(libglib2.0-0 libasound2) ;;
trixie) base+=(libglib2.0-0t64 libasound2t64) ;;
*)
    echo "unknown release: $release" >&2
    exit 2
    ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
ensure_packages debootstrap
archive=$(debian_archive)
"${sudo[@]}" rm -rf "$root"
mkdir -p "$(dirname "$root")"
echo "Making a Debian $release root with the base set in $root, from $archive"
"${sudo[@]}" debootstrap --variant=minbase --include="$(IFS=,; echo "${base[*]}")" \
    "$release" "$root" "$archive" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
# Debian 12's Mesa drivers bring ICU, through LLVM and libxml2: a base set that a desktop need
# not have, and which the folder carries.
"${sudo[@]}" chroot "$root" sh -c \
    'dpkg-query -W -f="\${Package}\n" "libicu*" 2>/dev/null | xargs -r dpkg --purge --force-depends' \
    >>"$root.log" 2>&1
"${sudo[@]}" touch "$made"
