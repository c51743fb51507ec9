# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# A Wine session for the Windows build: a private prefix, a virtual X server of its own and one
# wineserver that stays for every program run in it, started and stopped the same way for a
# script alone and for the Windows tests' fixture. Sourced by the project's scripts and the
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

# Starts a session in the prefix that wine_prefix chose: a virtual X server, and the prefix's
# wineserver with Wine's background processes; exports DISPLAY. The folder $1 keeps the X
# server's display, log and pid, which the session's stop needs; the X server stays until the
# stop, which may come from another script.
wine_session_open() {
    start_xvfb 1024x768x24 "$1"
    keep_xvfb
    wine_services_start
}

# Starts the prefix's wineserver, which stays until it is stopped, and Wine's background
# processes (services, the desktop), with no output of ours open: started by a test instead,
# they would hold its output open after it ended.
wine_services_start() {
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}

# Stops the session that keeps its folder in $1, in the prefix WINEPREFIX names: every Wine
# program and the wineserver first, while the X server they draw on still runs, then the X
# server. A session that is not there, or only in part, is no fault.
wine_session_close() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop_xvfb "$1"
}

# A session of the script's own, in its work folder, stopped on the script's way out.
wine_session_start() {
    at_exit wine_session_stop
    wine_session_open "$work/wine-session"
}
# In a subshell: a stop that fails ends only itself, and the rest of the cleanup still runs.
wine_session_stop() { (wine_session_close "$work/wine-session"); }

# Makes the programs started from here on see a screen of $1 dpi: Wine's LogPixels setting in
# the prefix, which every program reads as it starts. The tests share the prefix, so the setting
# is put back as it was (none: Wine's own 96) on the script's way out, before the session stops.
readonly wine_dpi_key='HKCU\Control Panel\Desktop'
wine_dpi() {
    local answer
    wine_dpi_before=''
    if answer=$(wine reg query "$wine_dpi_key" /v LogPixels </dev/null 2>/dev/null); then
        wine_dpi_before=$(awk '$1 == "LogPixels" { print $3 }' <<<"$answer" | tr -d '\r')
    fi
    at_exit wine_dpi_restore
    wine_dpi_set "$1"
}
wine_dpi_set() {
    wine reg add "$wine_dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
wine_dpi_restore() {
    if [ -n "$wine_dpi_before" ]; then
        wine_dpi_set "$((wine_dpi_before))"
    else
        wine reg delete "$wine_dpi_key" /v LogPixels /f </dev/null >/dev/null 2>&1
    fi
}

# The client area (WxH+X+Y, from the window's corner) of the program's window $1 at $2 dpi
# (default 96). Wine draws the frame into the X window itself; the program draws the client
# area, the lower 129 x 42 pixels at 96 dpi (in proportion, rounded half up, at others), inside
# a frame of (width - client width) / 2.
wine_client_area() {
    local dpi=${2:-96} width height
    IFS='x+' read -r width height _ <<<"$(window_geometry "$1")"
    local client_width=$(((129 * dpi + 48) / 96)) client_height=$(((42 * dpi + 48) / 96))
    local border=$(((width - client_width) / 2))
    echo "${client_width}x$client_height+$border+$((height - border - client_height))"
}
