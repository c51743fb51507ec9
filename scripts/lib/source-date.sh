# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The one time stamp of a release build, SOURCE_DATE_EPOCH (reproducible-builds.org): every date
# the build writes (archive members, compressed files, the Windows executable) is this one, so
# two builds of the same sources are byte for byte the same. A caller's value wins; else the time
# of the last commit; else, in a copy without git, the date of the Debian changelog's last entry.
export_source_date_epoch() {
    local root=$1
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        # Only the tree's own history counts, not that of a repository it was unpacked into.
        if command -v git >/dev/null &&
            [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$root")" ]; then
            SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
        else
            SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/resources/debian/changelog" \
                -S Timestamp)
        fi
    fi
    export SOURCE_DATE_EPOCH
}
