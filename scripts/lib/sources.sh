# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The project's sources as a tree: a git clone or an unpacked copy without git, which the
# scripts must treat alike. Sourced by the scripts that need it.

# True when the folder $1 is the top of its own git work tree (not a copy unpacked inside some
# other repository) and git is there to read it.
own_git_tree() {
    command -v git >/dev/null &&
        [ "$(git -C "$1" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$1")" ]
}

# Copies the sources of the folder $1 into the folder $2 without .git and without what
# .gitignore names (build folders, release/), whose plain patterns rsync reads as git does.
copy_sources_without_ignored() {
    mkdir -p "$2"
    rsync -a --exclude=/.git --filter=':- .gitignore' "$1/" "$2/"
}
