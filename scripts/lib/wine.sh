# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# A Wine session for the Windows build: a private prefix, a virtual X server of its own and one
# wineserver that stays for every program run in it. Sourced by the project's scripts and the
# Windows tests; brings them the X helper, whose work folder and cleanup it uses.
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

# Uses the prefix in the folder $1, creating it the first time: 64-bit, Wine's own fonts copied
# in, and Wine drawing the windows' frames and handling their focus itself, as the virtual X
# server runs no window manager.
wine_prefix() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    # No offers to install Mono or Gecko, no menu entries for the desktop of the machine.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine maps Windows file names to Linux ones through the locale's character set: only a
    # UTF-8 locale carries every name, and C.UTF-8 is on every Debian system.
    export LC_ALL=C.UTF-8
    [ -f "$WINEPREFIX/.quendrill-ready" ] && return 0

    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    DISPLAY='' wine wineboot --init </dev/null >/dev/null 2>&1
    local key='HKCU\Software\Wine\X11 Driver'
    DISPLAY='' wine reg add "$key" /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    DISPLAY='' wine reg add "$key" /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    wineserver -w
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$WINEPREFIX/.quendrill-ready"
}

# Starts the X server and the session's wineserver with Wine's background processes, and exports
# DISPLAY. The X helper's cleanup stops them all when the script exits: the wineserver, with
# every Wine program, first, while the X server they draw on still runs.
wine_session_start() {
    start_xvfb
    at_exit wine_session_stop

    # Wine's background processes (services, the desktop) are started here, with no output of
    # ours open: started by a test instead, they would hold its output open after it ended.
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}

# Stops every Wine program of the session and its wineserver.
wine_session_stop() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}
