#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The X session that start_xvfb hands over keeps every client that reaches it. A client that
# leaves the server just as another arrives, as a probe of start_icewm leaves as the window
# manager connects, must not take the newcomer with it. The race is made to happen: the server
# is stopped while its one client leaves and the window manager connects, and so meets both at
# once when it goes on.
# Usage: x-session.sh (run by CTest)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/x11.sh"

start_xvfb 320x200x24
plain_session

# A client of the session's, which shows it is connected by printing the root window's
# properties.
xprop -root -spy >"$work/spy" 2>&1 &
leaving=$!
eventually 5 test -s "$work/spy" || fail "the first client did not connect"

# True when a connection waits in the queue of one of the server's listening sockets, which
# the server has not taken from it yet.
connection_waiting() {
    ss -x -l -n | awk -v name="/tmp/.X11-unix/X${DISPLAY#:}" '
        $5 == name || $5 == "@" name { waiting += $3 } END { exit waiting == 0 }'
}

kill -STOP "$xvfb_pid"
kill "$leaving"
wait "$leaving" 2>/dev/null || true
icewm >"$work/icewm.log" 2>&1 &
pids+=($!)
eventually 5 connection_waiting ||
    { kill -CONT "$xvfb_pid"; fail "the window manager did not try to connect"; }
kill -CONT "$xvfb_pid"

eventually 5 window_manager_running ||
    { cat "$work/icewm.log" >&2; fail "the window manager's connection was dropped"; }
echo "x session: a client that arrives as the last one leaves is kept"
