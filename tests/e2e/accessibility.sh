#!/usr/bin/env bash
# Sets the stage for accessibility.py: a real X server (Xvfb) with a window manager, so that
# windows get the focus as on a desktop, and a private D-Bus session in which the AT-SPI bus and
# its registry are started on demand, when the program or the client first asks for them.
# Usage: accessibility.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

eventually() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done
    return 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
eventually test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# No desktop platform theme: Qt's own file dialog, whose parts AT-SPI shows.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A sound server that is not there: the program rings the X bell instead, and no server is
# spawned that would outlive the test.
export PULSE_SERVER="unix:$work/no-sound-server"

icewm >"$work/icewm.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually wm_running || { cat "$work/icewm.log" >&2; fail "the window manager did not start"; }

# Debian's python3, which python3-pyatspi is for. The session's bus ends with the test, and the
# AT-SPI bus launcher and registry end with it.
dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program" "$work"
