# Shared by the tests that run the program on a real X server; sourced, not run. It makes a work
# folder and, on every way out, ends each process listed in `pids`, calls `on_exit` when the
# test defines one, and removes the folder.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if declare -F on_exit >/dev/null; then on_exit; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition (a command) for up to about five seconds.
eventually() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done
    return 1
}

# Starts an Xvfb on a display nobody uses (-displayfd), with the given screen (default
# 1024x768x24); exports DISPLAY and sets xvfb_pid.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    exec 3>&-
    eventually test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# A plain X session: no desktop platform theme (so Qt's own dialogs), Qt on X, and a home and
# runtime folder of the test's own.
plain_session() {
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
