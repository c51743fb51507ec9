# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The one time stamp of a release build, SOURCE_DATE_EPOCH (reproducible-builds.org): every date
# the build writes (the members of the Debian package and of the Windows zip) is this one, so
# two builds of the same sources are byte for byte the same. A caller's value wins; else the time
# of the last commit; else, in a copy without git, the date of the Debian changelog's last entry.
source "$(dirname "${BASH_SOURCE[0]}")/sources.sh"

export_source_date_epoch() {
    local root=$1
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        if own_git_tree "$root"; then
            SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
        else
            SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/resources/debian/changelog" \
                -S Timestamp)
        fi
    fi
    export SOURCE_DATE_EPOCH
}
