#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Drives the built program as a person would, on a real X server (Xvfb) with xdotool: clicks
# "Unlock!", types a profile's path into the dialog and presses Return, clicks again at once for
# a profile in another folder, cancels, and finally picks a file without the settings table,
# after which the program must be gone with exit status 0. What the program plays is recorded
# from a PulseAudio null sink: the two unlocks and the cancel must be heard as the theme's
# default event, the last file as its critical stop, each in full, told from the other sound by
# its energy; and the program must not end before its critical stop has had time to play out.
# Usage: window.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
source "$here/../../scripts/lib/x11.sh"
source "$here/../support/profiles.sh"

# --- an X server, and the program's desktop surroundings kept plain -------------------------
start_xvfb
plain_session

# --- a sound server whose only output is a sink we can record -------------------------------
# Without rewinds: a sink that rewinds to mix a new sound in at once has its monitor drop part
# of what it played, or lay two sounds over each other.
export PULSE_SERVER="unix:$work/pulse.socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --load="module-null-sink sink_name=recorded rate=44100 channels=2 norewinds=1" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket" \
    >"$work/pulse.log" 2>&1 &
pids+=($!)
eventually 5 pactl info >/dev/null 2>&1 || { cat "$work/pulse.log" >&2; fail "no PulseAudio"; }
pactl set-default-sink recorded

theme=/usr/share/sounds/freedesktop/stereo
# The default event, bell-window-system, falls back to the theme's bell while the theme has no
# sound of that name.
default_sound=$theme/bell-window-system.oga
[ -e "$default_sound" ] || default_sound=$theme/bell.oga
# Energy: the sum of the squared samples, as sox's RMS amplitude squared times the samples.
energy() { sox "$@" -n stat 2>&1 | awk '/Samples read/ {n=$3} /RMS +amplitude/ {r=$3} END {printf "%.6f", r*r*n}'; }
heard_energy() { energy -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw"; }
declare -A theme_energy=(
    [default]=$(energy "$default_sound" -r 44100 -c 2)
    [critical-stop]=$(energy "$theme/dialog-error.oga" -r 44100 -c 2)
)
awk -v d="${theme_energy[default]}" -v c="${theme_energy[critical-stop]}" \
    'BEGIN {exit !(d > 1.5 * c || c > 1.5 * d)}' ||
    fail "the theme's default and critical-stop sounds are too alike in energy to tell apart"

# Records what the sound server plays from now on, into $work/heard.raw.
listen() {
    parec -d recorded.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
        >"$work/heard.raw" 2>/dev/null &
    recorder=$!
    pids+=("$recorder")
    eventually 5 bash -c 'pactl list short source-outputs | grep -q .' || fail "no recording"
}

# True once something has been heard and nothing more for half a second.
sound_over() {
    local before after
    before=$(heard_energy)
    sleep 0.5
    after=$(heard_energy)
    awk -v b="$before" -v a="$after" 'BEGIN {exit !(b > 0 && a <= b * 1.001)}'
}

# Once the sound is over, stops the recording and compares what was heard ($1) with $2 times
# the theme's sound $3 and with as many of the other sound: it must be the first, in full.
expect_heard() {
    # Each try takes half a second: about ten seconds in all.
    eventually 1 sound_over || fail "nothing was heard after $1"
    kill -INT "$recorder"
    wait "$recorder" 2>/dev/null || true
    local heard kind ratio ratios="" matched=""
    heard=$(heard_energy)
    for kind in default critical-stop; do
        ratio=$(awk -v h="$heard" -v e="${theme_energy[$kind]}" -v n="$2" \
            'BEGIN {printf "%.3f", h / (n * e)}')
        ratios+=" $kind $ratio"
        if awk -v r="$ratio" 'BEGIN {exit !(r >= 0.8 && r <= 1.2)}'; then matched=$kind; fi
    done
    echo "$1: heard energy / energy of $2 theme sound(s):$ratios"
    [ "$matched" = "$3" ] || fail "$1: not heard as $2 whole $3 sound(s):$ratios"
}

# Notes from now on when the sound server makes a stream for a sound: the time, one a line.
note_streams() {
    : >"$work/streams"
    stdbuf -oL pactl subscribe 2>/dev/null | while read -r event; do
        if [[ $event == "Event 'new' on sink-input #"* ]]; then echo "$EPOCHREALTIME"; fi
    done >>"$work/streams" &
    pids+=($!)
    eventually 5 bash -c 'pactl list short clients | grep -q pactl' || fail "no notes of streams"
}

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
window=$(program_window) || fail "the window did not appear"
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

listen
choose "$first"
eventually 5 unlocked "$first" || fail "the first profile was not unlocked"
unlocked "$second" && fail "the second profile changed too early"

choose "$second" # at once, in another folder
eventually 5 unlocked "$second" || fail "the second profile was not unlocked"
expect_heard "the two unlocks" 2 default

listen
open_dialog "cancel"
xdotool key Escape
eventually 5 bash -c "! xdotool search --onlyvisible --name '^Open$' >/dev/null" ||
    fail "Escape did not close the dialog"
kill -0 "$program_pid" || fail "the program ended on a cancel"
expect_heard "the cancel" 1 default

# --- a file without the settings table: critical stop, then the end -------------------------
# The null sink takes a short sound in whole at once, so it is recorded in full even when the
# program ends before it could be heard; that shows in the time from the sound's stream to the
# end, which must be about the sound's length at least. The stream's time is noted by a reader
# that a loaded machine may run late, which can only shorten that time: a tenth of the length is
# left for it, far less than any cut a person would hear.
listen
note_streams
choose "$not_a_profile"
status=0
timeout 10 tail --pid="$program_pid" -s 0.01 -f /dev/null || fail "the program did not end"
ended=$EPOCHREALTIME
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status"
expect_heard "the file without settings" 1 critical-stop
started=$(tail -n1 "$work/streams")
[ -n "$started" ] || fail "the sound server made no stream for the critical stop"
length=$(soxi -D "$theme/dialog-error.oga")
lived=$(awk -v s="$started" -v e="$ended" 'BEGIN {printf "%.3f", e - s}')
echo "the critical stop: the program ended $lived s after its sound began; the sound is $length s"
awk -v l="$lived" -v n="$length" 'BEGIN {exit !(l >= 0.9 * n)}' ||
    fail "the program ended $lived s into its critical-stop sound of $length s: cut short"

echo "window end-to-end: all steps passed"
