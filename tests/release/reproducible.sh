#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Builds the release twice from two clean copies of the sources and checks that the two are the
# same byte for byte. The copies differ in everything a build must not depend on: their folder
# (name and depth), the umask, the time zone and the time of day (the second build starts when
# the first has ended). On a difference, diffoscope shows where it is.
# A git tree is copied by cloning it, so what is built is the last commit; a tree without git
# (an unpacked copy) is copied without what .gitignore names, its build folders among them.
# Usage: tests/release/reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source scripts/lib/packages.sh
source scripts/lib/sources.sh
# Installed first, so that a difference is always shown, never hidden behind a failed install.
ensure_packages diffoscope rsync
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean copy of the sources in the folder $1.
copy_sources() {
    if own_git_tree "$root"; then
        mkdir -p "$(dirname "$1")"
        git clone -q --no-hardlinks "$root" "$1"
    else
        copy_sources_without_ignored "$root" "$1"
    fi
}

# Builds the release in a clean copy at $1 with umask $2 in time zone $3; its output in $1/release.
build_release() {
    local folder=$1 mask=$2 zone=$3
    echo "== Release build in $folder (umask $mask, TZ=$zone), started $(date -u '+%F %T') UTC"
    copy_sources "$folder"
    # The build's own output only when it fails, so that the comparison stands out.
    (cd "$folder" && umask "$mask" && TZ=$zone scripts/release release) >"$folder.log" 2>&1 || {
        tail -n 40 "$folder.log" >&2
        echo "FAIL: the release build in $folder failed" >&2
        return 1
    }
    (cd "$folder/release" && sha256sum -- *)
}

first=$work/first/quendrill
second=$work/another/much/deeper/folder/src
build_release "$first" 022 UTC
build_release "$second" 077 Pacific/Kiritimati

# File by file, so that diffoscope's report shows the contents that differ, not the two folders'
# own times and modes.
[ "$(ls "$first/release")" = "$(ls "$second/release")" ] || {
    echo "FAIL: the two release builds wrote different files" >&2
    exit 1
}
status=0
for file in "$first/release"/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$second/release/$name"; then
        echo "identical: $name"
    else
        echo "FAIL: $name differs between the two release builds" >&2
        diffoscope --no-progress "$file" "$second/release/$name" >&2 || true
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "The two release builds are identical, byte for byte."
exit "$status"
