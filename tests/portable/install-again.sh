#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The portable folder installed from the build folder BUILD into a place that already holds one,
# as a contributor's second install does, or over the archive ARCHIVE unpacked (an older folder
# the same way): the same folder, file for file, as a first install into an empty place gives.
# Usage: install-again.sh BUILD ARCHIVE
set -euo pipefail
build=$(realpath "$1")
archive=$(realpath "$2")
source "$(dirname "$0")/../../scripts/lib/harness.sh"

# Installs the folder into $1, its output in $work/install.log, shown when it fails.
install_into() {
    env -u DESTDIR cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
        { tail -n 20 "$work/install.log" >&2; fail "installing into $1 failed"; }
}

install_into "$work/first"
install_into "$work/twice"
install_into "$work/twice"
tar -xf "$archive" -C "$work"
unpacked=("$work"/Quendrill-*-linux-*)
install_into "${unpacked[0]}"
for again in "$work/twice" "${unpacked[0]}"; do
    diff -r "$work/first" "$again" >&2 || fail "$again differs from a first install"
done
echo "installed twice into one place, and over the unpacked archive: the same folder as a first install"
