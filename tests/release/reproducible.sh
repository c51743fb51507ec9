#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Builds the release twice and checks that the two are the same byte for byte: once from a clone
# of the last commit, once from that commit's `git archive` (what a forge offers as its source
# download), so that a release rebuilds from any copy of its sources. The second build differs
# in everything a build must not depend on: its folder (name and depth), the umask, the time
# zone, the locale, the compiler and linker flags in its environment, and the time of day (it
# starts when the first has ended). On a difference, diffoscope shows where it is.
# A tree without git (an unpacked copy) is built twice from copies of itself without what
# .gitignore names, its build folders among them.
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

# A clean copy of the sources in the folder $1, made the way $2 says: clone or archive.
copy_sources() {
    local folder=$1 how=$2
    mkdir -p "$folder"
    if ! own_git_tree "$root"; then
        copy_sources_without_ignored "$root" "$folder"
    elif [ "$how" = clone ]; then
        git clone -q --no-hardlinks "$root" "$folder"
    else
        git -C "$root" archive --format=tar HEAD | tar -x -C "$folder"
    fi
}

# Builds the release in a clean copy at $1, made as $2 says, with the environment after them;
# its output in $1/release.
build_release() {
    local folder=$1 how=$2
    shift 2
    echo "== Release build ($how) in $folder ($*), started $(date -u '+%F %T') UTC"
    copy_sources "$folder" "$how"
    # The build's own output only when it fails, so that the comparison stands out.
    (cd "$folder" && env "$@" bash -c 'umask "$UMASK" && scripts/release release') \
        >"$folder.log" 2>&1 || {
        tail -n 40 "$folder.log" >&2
        echo "FAIL: the release build in $folder failed" >&2
        return 1
    }
    (cd "$folder/release" && sha256sum -- *)
}

first=$work/first/quendrill
second=$work/another/much/deeper/folder/src
build_release "$first" clone UMASK=022 TZ=UTC LC_ALL=C.UTF-8
build_release "$second" archive UMASK=077 TZ=Pacific/Kiritimati LC_ALL=C \
    CFLAGS='-O0 -g3' CXXFLAGS='-O0 -g3' LDFLAGS='-Wl,--as-needed'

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
