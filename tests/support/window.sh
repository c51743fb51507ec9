# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# How the end-to-end tests use the Qt program's window on X, as a person does, with xdotool;
# sourced, not run, after scripts/lib/x11.sh. Each takes the window's id first.

# Fails unless the window's client area is 129 x 42, as designed.
expect_window_size() {
    [ "$(xwininfo -id "$1" | awk '/Width:/ {print $2}')" = 129 ] || fail "window width"
    [ "$(xwininfo -id "$1" | awk '/Height:/ {print $2}')" = 42 ] || fail "window height"
}

# Clicks the button where a person sees it and waits for the file dialog, whose id it sets in
# $dialog. $2 names the step for the failure.
open_dialog() {
    xdotool mousemove --window "$1" 65 20 click 1
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open$' | head -n1) ||
        fail "no file dialog after the click ($2)"
    xdotool windowfocus --sync "$dialog"
}

# Opens the dialog, types the path $2 into it and presses Return.
choose() {
    open_dialog "$1" "$2"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 15 "$2"
    xdotool key Return
}
