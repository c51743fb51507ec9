#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Runs a Windows program ($2...) under Wine with the screen at $1 dpi, and tells it which through
# QUENDRILL_TEST_DPI. The dpi is the prefix's LogPixels setting, which every program reads when
# it starts; the tests share the prefix, so the setting is put back as it was afterwards.
set -euo pipefail

readonly key='HKCU\Control Panel\Desktop'
previous=''

# The setting now, empty while the prefix has none (Wine's own 96), when the query fails.
current_dpi() {
    local answer
    answer=$(wine reg query "$key" /v LogPixels </dev/null 2>/dev/null) || return 0
    awk '$1 == "LogPixels" { print $3 }' <<<"$answer" | tr -d '\r'
}

set_dpi() {
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}

restore_dpi() {
    if [ -n "$previous" ]; then
        set_dpi "$((previous))"
    else
        wine reg delete "$key" /v LogPixels /f </dev/null >/dev/null 2>&1
    fi
}

main() {
    local dpi=$1
    shift
    previous=$(current_dpi)
    trap restore_dpi EXIT
    set_dpi "$dpi"
    QUENDRILL_TEST_DPI=$dpi wine "$@"
}

main "$@"
