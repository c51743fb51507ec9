# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# What the scripts that run a program on an X server share; sourced, not run. Brings them the
# harness (work folder, cleanup, fail, eventually), whose work folder and cleanup it uses.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Starts an Xvfb on a display nobody uses (-displayfd), with the given screen (default
# 1024x768x24), in a session of its own and holding none of the script's output open; keeps its
# display number, log and pid in the folder $2 (default the work folder); exports DISPLAY and sets
# xvfb_pid once a client has reached it. It ends with the script unless the script keeps it
# (keep_xvfb).
# Without -noreset an X server starts over whenever its last client leaves, and closes every
# connection it has taken meanwhile: a client that arrives just as another leaves, as the window
# manager does while start_icewm asks whether it is there yet, would be dropped at its start.
start_xvfb() {
    local folder=${2:-$work}
    mkdir -p "$folder"
    setsid Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset \
        3>"$folder/display" </dev/null >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    echo "$xvfb_pid" >"$folder/xvfb.pid"
    pids+=("$xvfb_pid")
    eventually 5 test -s "$folder/display" || { cat "$folder/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n1 "$folder/display")"
    xdotool getdisplaygeometry >/dev/null ||
        { cat "$folder/xvfb.log" >&2; fail "the X server on $DISPLAY does not answer"; }
}

# Leaves the X server that start_xvfb started running after the script, which neither ends it
# nor waits for it: another script stops it (stop_xvfb).
keep_xvfb() {
    local pid kept=()
    for pid in "${pids[@]}"; do
        [ "$pid" = "$xvfb_pid" ] || kept+=("$pid")
    done
    pids=("${kept[@]}")
    disown "$xvfb_pid"
}

# Stops the X server that keeps its pid in the folder $1, and waits until it is gone; one that is
# not there is no fault.
stop_xvfb() {
    local xvfb
    xvfb=$(cat "$1/xvfb.pid" 2>/dev/null || true)
    if [ -n "$xvfb" ] && [ "$(cat "/proc/$xvfb/comm" 2>/dev/null)" = Xvfb ]; then
        kill "$xvfb"
        eventually 5 test ! -e "/proc/$xvfb" || fail "Xvfb $xvfb did not end"
    fi
}

# A plain X session: no desktop platform theme (so Qt's own dialogs), Qt on X, Qt's texts in
# English whatever the caller's language, and a home and runtime folder of the script's own, so
# that nothing depends on the caller's settings and the toolkits write nothing into them.
plain_session() {
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY SESSION_MANAGER LANGUAGE
    export LC_ALL=C.UTF-8
    export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts IceWM, which frames windows and gives each new one the focus as a desktop does, and
# waits until it has taken charge of the screen.
start_icewm() {
    icewm >"$work/icewm.log" 2>&1 &
    pids+=($!)
    eventually 5 window_manager_running ||
        { cat "$work/icewm.log" >&2; fail "the window manager did not start"; }
}

# Prints the id of the program's window, by its title "Quendrill", once it is shown; fails
# (without ending the script) when none is shown within 20 seconds.
program_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Quendrill$' | head -n1
}

# True when the window $1 has the X keyboard focus: a window manager, or Wine, has activated it.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# True when the program has painted the window $1, or the part $2 (WxH+X+Y) of it that the
# program draws itself: it shows more than one colour, where an unpainted window shows the plain
# background behind it.
painted() {
    import -window "$1" ${2:+-crop "$2"} "$work/painted.png" 2>/dev/null || return 1
    [ "$(identify -format '%k' "$work/painted.png")" -gt 1 ]
}

# The geometry (WxH+X+Y) of the window $1 on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}'
}

# True when the screen shows the same picture in the area $1 (WxH+X+Y) as it did at the last
# call: everything there is drawn. The picture is left in $work/settled.png.
settled() {
    import -window root -crop "$1" +repage "$work/settled.png" 2>/dev/null || return 1
    local last now
    last=$(cat "$work/settled.signature" 2>/dev/null || true)
    now=$(identify -format '%#' "$work/settled.png")
    echo "$now" >"$work/settled.signature"
    [ "$now" = "$last" ]
}

# Saves a picture of the window $1 with the frame the window manager drew around it (its
# topmost ancestor below the root) to $2, once the window manager has given it the focus (and so
# drawn its title bar active), the program has painted it, and the frame looks the same twice in
# a row. Prints the picture's path and the frame's geometry.
capture_window() {
    local frame=$1 parent geometry
    while parent=$(xwininfo -id "$frame" -children | awk '/Parent window id/ && !/root window/ {print $4}') &&
        [ -n "$parent" ]; do
        frame=$parent
    done
    geometry=$(window_geometry "$frame")
    eventually 5 focused "$1" || fail "the window did not take the focus"
    eventually 5 painted "$1" || fail "the program did not paint its window"
    eventually 5 settled "$geometry" || fail "the frame did not stop changing"
    mv "$work/settled.png" "$2"
    echo "$2: $geometry"
}
