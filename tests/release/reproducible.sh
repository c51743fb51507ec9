#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Builds the release twice and checks that the two are the same byte for byte: once from a clone
# of the last commit, once from that commit's `git archive` (what a forge offers as its source
# download), so that a release rebuilds from any copy of its sources. The second build is made
# as someone checking a download would make it: as an ordinary user (one made for the check
# when it runs as root, else the caller), on another file system (a tmpfs), with nothing of the
# caller's environment. It also differs in everything else a build must not depend on: its
# folder (name and depth), the umask, the time zone, the locale, the compiler and linker flags
# in its environment, and the time of day (it starts when the first has ended). On a
# difference, diffoscope shows where it is.
# A tree without git (an unpacked copy) is built twice from copies of itself without what
# .gitignore names, its build folders among them.
# Usage: tests/release/reproducible.sh (as root, it adds a system user and removes it again)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source scripts/lib/packages.sh
source scripts/lib/sources.sh
# Installed first: what the comparison needs, so that a difference is always shown, never
# hidden behind a failed install, and what the builds need, which the ordinary user cannot
# install.
ensure_packages diffoscope rsync "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    "${PORTABLE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# The first build on the disk, the second in a tmpfs, which gives folders other sizes and lists
# them in another order.
work_parent=/var/tmp
source scripts/lib/harness.sh
shm=$(mktemp -d -p /dev/shm)
remove_shm() { rm -rf "$shm"; }
at_exit remove_shm
[ "$(stat -f -c %T "$work")" != "$(stat -f -c %T "$shm")" ] ||
    fail "$work and $shm are on the same kind of file system; the check needs two"

# The second build's user. Root makes one of its own, which has no rights anywhere else.
if [ "$(id -u)" -eq 0 ]; then
    builder=quendrill-check-$$
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$builder"
    remove_builder() { userdel "$builder"; }
    at_exit remove_builder
    as_builder=(setpriv --reuid="$builder" --regid="$builder" --init-groups)
else
    builder=$(id -un)
    as_builder=()
fi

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

# Builds the release in the folder $1, with the command after it (which sets the user and the
# environment), in the clean copy made before; its output in $1/release.
build_release() {
    local folder=$1
    shift
    echo "== Release build in $folder ($*), started $(date -u '+%F %T') UTC"
    # The build's own output only when it fails, so that the comparison stands out.
    (cd "$folder" && "$@" bash -c 'umask "$UMASK" && scripts/release release') \
        >"$folder.log" 2>&1 || {
        tail -n 40 "$folder.log" >&2
        fail "the release build in $folder failed"
    }
    (cd "$folder/release" && sha256sum -- *)
}

first=$work/first/quendrill
copy_sources "$first" clone
build_release "$first" env UMASK=022 TZ=UTC LC_ALL=C.UTF-8

second=$shm/another/much/deeper/folder/src
copy_sources "$second" archive
mkdir -p "$shm/home" "$shm/tmp"
chown -R "$builder:" "$shm"
echo "== The second as $builder, on $(stat -f -c %T "$shm"), the first on $(stat -f -c %T "$work")"
build_release "$second" "${as_builder[@]}" env -i HOME="$shm/home" TMPDIR="$shm/tmp" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    UMASK=077 TZ=Pacific/Kiritimati LC_ALL=C \
    CFLAGS='-O0 -g3' CXXFLAGS='-O0 -g3' LDFLAGS='-Wl,--as-needed'

# File by file, so that diffoscope's report shows the contents that differ, not the two folders'
# own times and modes.
[ "$(ls "$first/release")" = "$(ls "$second/release")" ] ||
    fail "the two release builds wrote different files"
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
