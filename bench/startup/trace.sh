#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# What the program connects to and opens until its window is shown, beside the least Qt program
# that shows a window, each traced with strace on a virtual X server: the start-up must wait for
# nothing but the X server, so before its window is idle the program connects to no sound server
# or other socket of its own and opens no database, no sound driver and no sound. Prints what it
# saw (scripts/bench keeps it); fails on any of those.
# Usage: trace.sh PROGRAM MINIMAL
set -euo pipefail
program=$(realpath "$1")
minimal=$(realpath "$2")
source "$(dirname "$0")/../../scripts/lib/x11.sh"

start_xvfb
# A plain session, the same for both programs: no desktop, no sound server, and no D-Bus
# session bus (which Qt would otherwise start on the display by itself).
plain_session
unset PULSE_SERVER
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Traced until its window is mapped and half a second more, then stopped.
trace_startup() {
    local executable=$1 trace=$2
    strace -f -qq -e trace=connect,openat -o "$trace" "$executable" &
    local tracer=$! traced
    pids+=("$tracer")
    eventually 5 pgrep -P "$tracer" >/dev/null || fail "strace did not start $executable"
    traced=$(pgrep -P "$tracer")
    timeout 30 xdotool search --sync --onlyvisible --pid "$traced" >/dev/null
    sleep 0.5
    kill "$traced"
    wait "$tracer" || true
}
connections() {
    { grep -oE 'connect\([0-9]+, \{sa_family=AF_UNIX, sun_path=[^}]*' "$1" || true; } |
        sed -E 's/.*sun_path=//' | sort -u
}
opened() {
    { grep -vE 'ENOENT|resumed>' "$1" | grep -oE 'openat\([^"]*"[^"]+"' || true; } |
        sed -E 's/.*"(.*)"/\1/' | sort -u
}

trace_startup "$program" "$work/trace-program"
trace_startup "$minimal" "$work/trace-minimal"
echo "connections of Quendrill:"
connections "$work/trace-program" | sed 's/^/  /'
echo "connections of the minimal program:"
connections "$work/trace-minimal" | sed 's/^/  /'
echo "files Quendrill opens that the minimal program does not:"
comm -23 <(opened "$work/trace-program") <(opened "$work/trace-minimal") | sed 's/^/  /'
fonts_program=$(opened "$work/trace-program" | grep -cE 'fonts|fontconfig' || true)
fonts_minimal=$(opened "$work/trace-minimal" | grep -cE 'fonts|fontconfig' || true)
echo "font files and caches opened: Quendrill $fonts_program, minimal $fonts_minimal"

extra_connections=$(comm -23 <(connections "$work/trace-program") \
    <(connections "$work/trace-minimal") | grep -vE 'X11-unix' || true)
slow_files=$(opened "$work/trace-program" |
    grep -E '\.db3|pulse|libcanberra-[0-9.]+/|/sounds/' || true)
if [ -n "$extra_connections$slow_files" ]; then
    fail "before its window is idle Quendrill connects to or opens:
$extra_connections$slow_files"
fi
echo "no sound server, no database and no extra connection before the window is idle"
