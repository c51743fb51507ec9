# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# SQLite for Windows, built from Debian's own sqlite3 source package with its patches (security
# fixes included): the package's configure and `make sqlite3.c` generate the amalgamation, which
# the MinGW-w64 compiler turns into a static library. Sourced by scripts/build-windows, after
# scripts/lib/packages.sh.

# SQLite's compiler options: optimised, with the protections that cmake/QuendrillTarget.cmake
# gives our own code (stack canaries, checked buffer functions).
WINDOWS_SQLITE_CFLAGS=(-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2)

# Leaves include/sqlite3.h and lib/libsqlite3.a in the folder $1, and for the notices of what
# the program links in, the source package's name and version in `source`, SQLite's own
# statement of its terms in `LICENSE.md` and the package's Debian copyright file in `copyright`;
# does nothing when they are there already, built with the same options (`cflags`).
prepare_windows_sqlite() {
    local dir
    dir=$(realpath -m "$1")
    [ -f "$dir/lib/libsqlite3.a" ] && [ -f "$dir/include/sqlite3.h" ] && [ -f "$dir/source" ] &&
        [ -f "$dir/LICENSE.md" ] && [ -f "$dir/copyright" ] &&
        [ "$(cat "$dir/cflags" 2>/dev/null)" = "${WINDOWS_SQLITE_CFLAGS[*]}" ] && return 0

    local work="$dir/work"
    rm -rf "$dir" && mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
        "$work/apt/sources.list.d" "$work/source" "$work/amalgamation" "$dir/include" "$dir/lib"

    # Source entries for the Debian archives this machine already installs from, in an apt
    # configuration of our own: the machine's own apt setup stays as it is.
    _debian_source_entries >"$work/apt/sources.list"
    if [ ! -s "$work/apt/sources.list" ]; then
        # Nothing known yet about the configured archives: their lists have never been fetched.
        apt_get update -qq
        _debian_source_entries >"$work/apt/sources.list"
    fi
    [ -s "$work/apt/sources.list" ] || { echo "apt knows no Debian archive" >&2; return 1; }
    local apt=(apt-get -qq
        -o "Dir::Etc::SourceList=$work/apt/sources.list"
        -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
        -o "Dir::State::Lists=$work/apt/lists"
        -o "Dir::Cache=$work/apt/cache"
        # The folder belongs to whoever builds; apt's download user may not write to it.
        -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update
    (cd "$work/source" && "${apt[@]}" source sqlite3 >/dev/null)

    local source package
    source=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*')
    package=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)
    package+=" $(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)"
    echo "SQLite for Windows from Debian's source package $package"
    (cd "$work/amalgamation" && "$source/configure" --disable-tcl >configure.log 2>&1 &&
        make sqlite3.c >make.log 2>&1) || {
        tail -n 20 "$work/amalgamation"/*.log >&2
        return 1
    }

    # No path of this folder goes into the object, so that every build of it is the same.
    x86_64-w64-mingw32-gcc "${WINDOWS_SQLITE_CFLAGS[@]}" -ffile-prefix-map="$work=." \
        -c "$work/amalgamation/sqlite3.c" -o "$work/sqlite3.o"
    x86_64-w64-mingw32-ar rcsD "$dir/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$work/amalgamation/sqlite3.h" "$dir/include/"
    echo "$package" >"$dir/source"
    echo "${WINDOWS_SQLITE_CFLAGS[*]}" >"$dir/cflags"
    cp "$source/LICENSE.md" "$dir/LICENSE.md"
    cp "$source/debian/copyright" "$dir/copyright"
    rm -rf "$work"
}

_debian_source_entries() {
    apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Identifier: Packages' 'Origin: Debian' | sort -u
}
