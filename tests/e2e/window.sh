#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Drives the built program as a person would, on a real X server (Xvfb) with xdotool: clicks
# "Unlock!", types a profile's path into the dialog and presses Return, clicks again at once for
# a profile in another folder, cancels, and finally picks a file without the settings table,
# after which the program must be gone with exit status 0. The critical-stop sound is recorded
# from a PulseAudio null sink and must carry the energy of the whole theme sound.
# Usage: window.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/../../scripts/lib/x11.sh"
source "$here/../../scripts/lib/profiles.sh"

# --- an X server, and the program's desktop surroundings kept plain -------------------------
start_xvfb
plain_session

# --- a sound server whose only output is a sink we can record -------------------------------
export PULSE_SERVER="unix:$work/pulse.socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --load="module-null-sink sink_name=recorded rate=44100 channels=2" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket" \
    >"$work/pulse.log" 2>&1 &
pids+=($!)
eventually 5 pactl info >/dev/null 2>&1 || { cat "$work/pulse.log" >&2; fail "no PulseAudio"; }
pactl set-default-sink recorded

# --- the files a person would choose --------------------------------------------------------
first="$work/saves/profiles.db3"
second="$work/other saves/profiles.db3"
not_a_profile="$work/elsewhere/profiles.db3"
make_profile "$first"
make_profile "$second"
make_not_a_profile "$not_a_profile"

# --- the program ----------------------------------------------------------------------------
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quendrill$' | head -n1) ||
    fail "the window did not appear"
[ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" = 129 ] || fail "window width"
[ "$(xwininfo -id "$window" | awk '/Height:/ {print $2}')" = 42 ] || fail "window height"

# Clicks the button where a person sees it and waits for the file dialog.
open_dialog() {
    xdotool mousemove --window "$window" 65 20 click 1
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open$' | head -n1) ||
        fail "no file dialog after the click ($1)"
    xdotool windowfocus --sync "$dialog"
}

choose() {
    open_dialog "$1"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 15 "$1"
    xdotool key Return
}

choose "$first"
eventually 5 unlocked "$first" || fail "the first profile was not unlocked"
unlocked "$second" && fail "the second profile changed too early"

choose "$second" # at once, in another folder
eventually 5 unlocked "$second" || fail "the second profile was not unlocked"

open_dialog "cancel"
xdotool key Escape
eventually 5 bash -c "! xdotool search --onlyvisible --name '^Open$' >/dev/null" ||
    fail "Escape did not close the dialog"
kill -0 "$program_pid" || fail "the program ended on a cancel"

# --- a file without the settings table: critical stop, then the end -------------------------
parec -d recorded.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
    >"$work/heard.raw" 2>/dev/null &
recorder=$!
pids+=("$recorder")
sleep 0.3
choose "$not_a_profile"
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status"
sleep 0.5
kill -INT "$recorder"; wait "$recorder" 2>/dev/null || true

# Energy: the sum of the squared samples, as sox's RMS amplitude squared times the samples.
energy() { sox "$@" -n stat 2>&1 | awk '/Samples read/ {n=$3} /RMS +amplitude/ {r=$3} END {printf "%.6f", r*r*n}'; }
theme=/usr/share/sounds/freedesktop/stereo/dialog-error.oga
expected=$(energy "$theme" -r 44100 -c 2)
heard=$(energy -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw")
ratio=$(awk -v h="$heard" -v e="$expected" 'BEGIN {printf "%.3f", h / e}')
echo "critical-stop sound: heard energy / theme energy = $ratio"
awk -v r="$ratio" 'BEGIN {exit !(r >= 0.8 && r <= 1.2)}' ||
    fail "the critical-stop sound was not heard in full (ratio $ratio)"

echo "window end-to-end: all steps passed"
