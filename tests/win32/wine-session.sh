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
    WINEPREFIX=$build/wine-prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$build/wine-prefix wineserver -w 2>/dev/null || true
    local xvfb
    xvfb=$(cat "$session/xvfb.pid" 2>/dev/null || true)
    if [ -n "$xvfb" ] && [ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$xvfb"
        eventually 5 test ! -e "/proc/$xvfb" || fail "Xvfb $xvfb did not end"
    fi
    rm -rf "$session"
}

session_start() {
    # A session whose run was killed before its cleanup is ended first.
    session_stop
    mkdir -p "$session"
    wine_prefix "$build/wine-prefix"

    # The X server outlives this script: started from a subshell that ends at once, it is no
    # child of ours to wait for, runs in a session of its own and holds none of CTest's output
    # open. Its pid is kept for the fixture's cleanup.
    (
        setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
            3>"$session/display" </dev/null >"$session/xvfb.log" 2>&1 &
        echo $! >"$session/xvfb.pid"
    )
    eventually 5 test -s "$session/display" || { cat "$session/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n1 "$session/display")"
    wine_services_start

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
