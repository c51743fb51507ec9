# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# What the tests that drive the Windows program under Wine share; sourced after the Wine helper
# (scripts/lib/wine.sh), in the Wine session of wine-session.sh. They work the window as a person
# would, with xdotool on the session's virtual X server. Each condition is given ten seconds:
# Wine is slow to show a dialog the first time.

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the program $1 under Wine, its output into the file $2, and waits until its window
# takes clicks; sets program_pid, window and the window's place and size: x, y, w and h.
start_program() {
    wine "$1" </dev/null >"$2" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    window=$(program_window) || fail "the window did not appear"
    # Mapped is not yet ready: a click is lost until Wine has activated the window, which it
    # shows by giving the window the X keyboard focus.
    eventually 10 focused "$window" || fail "the window did not take the keyboard focus"
    # Wine draws the frame itself, so the X window is the whole window.
    IFS='x+' read -r w h x y <<<"$(window_geometry "$window")"
}

alive() { kill -0 "$program_pid" 2>/dev/null; }

# Windows come and go while xdotool looks at them; its complaints about vanished ones are noise.
dialog_open() { xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; }
dialog_closed() { ! dialog_open; }

# Clicks the button in its middle, where a person sees it: it lies 8 pixels into the client
# area, 25 high. $1 names the step for the failure.
click_unlock() {
    local client_x client_y
    IFS='x+' read -r _ _ client_x client_y <<<"$(wine_client_area "$window")"
    xdotool mousemove --window "$window" $((client_x + 8 + 57)) $((client_y + 8 + 12)) click 1
    eventually 10 dialog_open || fail "no file dialog after the click ($1)"
}

# Opens the dialog and chooses the file $1 by its Windows path.
choose() {
    click_unlock "$1"
    xdotool key ctrl+a
    xdotool type --delay 15 "$(windows_path "$1")"
    xdotool key Return
}
