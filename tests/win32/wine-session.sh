#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The Wine session that the Windows tests share, set up and taken down by CTest's fixture
# WineSession: a private prefix in the build folder (made once, kept for the next run, as making
# it takes a while), a virtual X server and one wineserver with Wine's background processes,
# which stay from the first test to the last. What a test needs of it, the prefix and the
# display, is kept in the build folder's wine-session/, from which `run` starts a command in it.
# Usage: wine-session.sh start|stop BUILD_DIR
#        wine-session.sh run BUILD_DIR COMMAND [ARGS...]
set -euo pipefail
action=$1
build=$(realpath -m "$2")
shift 2
session=$build/wine-session

if [ "$action" = run ]; then
    [ -f "$session/environment" ] ||
        { echo "no Wine session in $build: CTest starts it (fixture WineSession)" >&2; exit 1; }
    source "$session/environment"
    exec "$@"
fi

source "$(dirname "$0")/../../scripts/lib/wine.sh"

# Stops what the session left running and forgets it; a session that is not there is no fault.
session_stop() {
    WINEPREFIX=$build/wine-prefix wine_session_close "$session"
    rm -rf "$session"
}

session_start() {
    # A session whose run was killed before its cleanup is ended first.
    session_stop
    wine_prefix "$build/wine-prefix"
    wine_session_open "$session"

    # What a test needs: the variables that wine_prefix exports, and the display.
    local name
    for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES LC_ALL DISPLAY; do
        printf 'export %s=%q\n' "$name" "${!name}"
    done >"$session/environment"
    echo "Wine session on display $DISPLAY, prefix $WINEPREFIX"
}

case $action in
start) session_start ;;
stop) session_stop ;;
*) fail "unknown action $action: start, stop or run" ;;
esac
