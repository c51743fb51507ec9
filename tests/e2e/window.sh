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
source "$here/../support/sounds.sh"
source "$here/../support/window.sh"

# --- an X server, and the program's desktop surroundings kept plain -------------------------
start_xvfb
plain_session

# --- a sound server whose only output is a sink we can record -------------------------------
start_recorded_sound_server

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
expect_window_size "$window"

listen
choose "$window" "$first"
eventually 5 unlocked "$first" || fail "the first profile was not unlocked"
unlocked "$second" && fail "the second profile changed too early"
# The window takes clicks again once the click is over, as its sound begins: one made before,
# while the unlock still ends, is dropped with every other input of the work.
eventually 5 heard_anything || fail "the first unlock was not heard"

choose "$window" "$second" # at once, in another folder
eventually 5 unlocked "$second" || fail "the second profile was not unlocked"
expect_heard "the two unlocks" 2 default

listen
open_dialog "$window" "cancel"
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
choose "$window" "$not_a_profile"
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
