# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# What the project's test and helper scripts share; sourced, not run. Sourcing it makes a work
# folder, $work (in the folder $work_parent when the script sets one, else in the temporary
# folder), and, on every way out, runs the steps given to `at_exit` (the latest first, while the
# processes they may need, such as an X server, still run), ends each process listed in `pids`
# and removes the folder.
work=$(mktemp -d -p "${work_parent:-}")
pids=()
exit_steps=()

# Runs the command $1 (a function's name) on the script's way out.
at_exit() { exit_steps=("$1" "${exit_steps[@]}"); }

cleanup() {
    local step pid
    for step in "${exit_steps[@]}"; do "$step" || true; done
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its exit, so that the cleanup runs then too.
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a condition (a command) every 0.05 seconds, for about $1 seconds (longer when the
# condition itself is slow): eventually SECONDS COMMAND...
eventually() {
    local tries=$(($1 * 20))
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}
