#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The window keeps its designed layout (client area 129 x 42, the button at 8,8 and 115 x 25, in
# logical pixels) at every scale factor and in a dark colour scheme. Each case runs the program
# on its own Xvfb and measures what was drawn: the window's size in device pixels, and the
# button as the box of everything that differs from the window's background.
# Usage: scaling.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/x11.sh"

# scale factor, colour scheme, window size, button box (size+left+top), all in device pixels:
# the logical ones times the factor, halves rounded up.
cases=(
    "1   light 129x42 115x25+8+8"
    "1.5 light 194x63 173x38+12+12"
    "2   light 258x84 230x50+16+16"
    "1   dark  129x42 115x25+8+8"
    "2   dark  258x84 230x50+16+16"
)

plain_session
export PULSE_SERVER="unix:$work/no-sound-server"

measure() { # window id -> "SIZE BOX" of what the window shows now
    import -window "$1" "$work/window.png" 2>/dev/null || return 0
    convert "$work/window.png" -format '%wx%h ' -write info: -fuzz 3% -format '%@' info:
}
# True once the first paint has landed and the window $1 shows the expected layout; sets seen to
# what it shows.
shows_expected() {
    seen=$(measure "$1")
    [ "$seen" = "$expected" ]
}

for row in "${cases[@]}"; do
    read -r scale scheme size box <<<"$row"
    start_xvfb 640x400x24
    # A dark scheme the way a GTK desktop sets it: its theme, read through Qt's GTK platform
    # theme; nothing in the program is told.
    theme=()
    [ "$scheme" = dark ] && theme=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    env QT_SCALE_FACTOR="$scale" "${theme[@]}" "$program" 2>"$work/program.log" &
    program_pid=$!
    pids+=("$program_pid")
    window=$(program_window) ||
        { cat "$work/program.log" >&2; fail "scale $scale, $scheme: no window"; }
    expected="$size $box"
    eventually 5 shows_expected "$window" ||
        fail "scale $scale, $scheme: saw $seen, expected $expected"
    if [ "$scheme" = dark ]; then
        # The background must really be dark, or the case proves nothing about a dark scheme.
        lightness=$(convert "$work/window.png" -format '%[fx:int(100*p{1,1}.intensity)]' info:)
        [ "$lightness" -lt 30 ] || fail "scale $scale, dark: the background is not dark ($lightness%)"
    fi
    echo "scale $scale, $scheme: window and button $seen"
    kill "$program_pid" "$xvfb_pid"
    wait "$program_pid" "$xvfb_pid" 2>/dev/null || true
    : >"$work/display"
done
echo "scaling: all ${#cases[@]} cases keep the layout"
