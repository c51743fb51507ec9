#!/usr/bin/env bash
# The window keeps its designed layout (client area 129 x 42, the button at 8,8 and 115 x 25, in
# logical pixels) at every scale factor and in a dark colour scheme. Each case runs the program
# on its own Xvfb and measures what was drawn: the window's size in device pixels, and the
# button as the box of everything that differs from the window's background.
# Usage: scaling.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# scale factor, colour scheme, window size, button box (size+left+top), all in device pixels:
# the logical ones times the factor, halves rounded up.
cases=(
    "1   light 129x42 115x25+8+8"
    "1.5 light 194x63 173x38+12+12"
    "2   light 258x84 230x50+16+16"
    "1   dark  129x42 115x25+8+8"
    "2   dark  258x84 230x50+16+16"
)

unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$work/no-sound-server"

measure() { # window id -> "SIZE BOX" of what the window shows now
    import -window "$1" "$work/window.png" 2>/dev/null || return 0
    convert "$work/window.png" -format '%wx%h ' -write info: -fuzz 3% -format '%@' info:
}

for row in "${cases[@]}"; do
    read -r scale scheme size box <<<"$row"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 640x400x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    # A dark scheme the way a GTK desktop sets it: its theme, read through Qt's GTK platform
    # theme; nothing in the program is told.
    theme=()
    [ "$scheme" = dark ] && theme=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    export DISPLAY=":$(head -n1 "$work/display")"
    env QT_SCALE_FACTOR="$scale" "${theme[@]}" "$program" 2>"$work/program.log" &
    program_pid=$!
    pids+=("$program_pid")
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quendrill$' | head -n1) ||
        { cat "$work/program.log" >&2; fail "scale $scale, $scheme: no window"; }
    expected="$size $box"
    seen=""
    for _ in $(seq 100); do # until the first paint has landed
        seen=$(measure "$window")
        [ "$seen" = "$expected" ] && break
        sleep 0.05
    done
    if [ "$scheme" = dark ]; then
        # The background must really be dark, or the case proves nothing about a dark scheme.
        lightness=$(convert "$work/window.png" -format '%[fx:int(100*p{1,1}.intensity)]' info:)
        [ "$lightness" -lt 30 ] || fail "scale $scale, dark: the background is not dark ($lightness%)"
    fi
    [ "$seen" = "$expected" ] || fail "scale $scale, $scheme: saw $seen, expected $expected"
    echo "scale $scale, $scheme: window and button $seen"
    kill "$program_pid" "$xvfb"
    wait "$program_pid" "$xvfb" 2>/dev/null || true
    : >"$work/display"
done
echo "scaling: all ${#cases[@]} cases keep the layout"
