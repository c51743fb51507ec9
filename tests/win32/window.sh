#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Drives the Windows build under Wine as a person would, with xdotool on the Wine session's
# virtual X server: cancels the file dialog opened with a click and with Space, has it refuse a
# mistyped name, unlocks a profile chosen by its Windows path, has the dialog offer that path
# again, meets a database error in a box titled "Quendrill" that leaves the window open, and
# finally picks a file without the settings table, after which the program must be gone with
# exit status 0. Wine rings the X bell for every MessageBeep; the bells are counted through XKB's
# bell events (which type of beep is the window's test's to tell).
# Usage: window.sh PROGRAM.exe  (in the Wine session of wine-session.sh: WINEPREFIX, DISPLAY)
set -euo pipefail
program=$(realpath "$1")
: "${WINEPREFIX:?run in the Wine session: wine-session.sh run}" "${DISPLAY:?run in the Wine session}"
here=$(dirname "$0")
source "$here/../../scripts/lib/wine.sh"
source "$here/../support/profiles.sh"
source "$here/drive.sh"

# --- the bell, heard through XKB ------------------------------------------------------------
touch "$work/bells"
printf 'Bell() shell "echo bell >> %s"\n' "$work/bells" >"$work/xkbevd.cf"
xkbevd -cfg "$work/xkbevd.cf" >/dev/null 2>&1 &
pids+=($!)
# xkbevd rings once itself as it starts; the program's bells are counted from after that.
sleep 0.5
start=$(wc -l <"$work/bells")
bells() { echo $(($(wc -l <"$work/bells") - start)); }
rang() { [ "$(bells)" = "$1" ]; }

# --- the files a person would choose --------------------------------------------------------
profile="$work/my saves/profiles.db3"
damaged="$work/damaged/profiles.db3"
not_a_profile="$work/elsewhere/profiles.db3"
make_profile "$profile"
mkdir -p "$(dirname "$damaged")" && head -c 4096 /dev/zero | tr '\0' x >"$damaged"
make_not_a_profile "$not_a_profile"

# --- the program ----------------------------------------------------------------------------
start_program "$program" "$work/program.log"

# The window is centred on the screen.
eval "$(xwininfo -root | awk '/Width:/ {print "screen_w=" $2} /Height:/ {print "screen_h=" $2}')"
[ $((2 * x + w - screen_w)) -le 1 ] && [ $((screen_w - 2 * x - w)) -le 1 ] &&
    [ $((2 * y + h - screen_h)) -le 1 ] && [ $((screen_h - 2 * y - h)) -le 1 ] ||
    fail "the window is not centred: ${w}x${h}+${x}+${y} on ${screen_w}x${screen_h}"

# Cancel: the default sound, nothing else.
click_unlock "cancel"
xdotool key Escape
eventually 10 dialog_closed || fail "Escape did not close the dialog"
eventually 10 rang 1 || fail "cancel: $(bells) bells instead of 1"
alive || fail "the program ended on a cancel"

# Space on the focused button opens the dialog as a click does.
xdotool key space
eventually 10 dialog_open || fail "Space on the button did not open the dialog"
xdotool key Escape
eventually 10 dialog_closed || fail "Escape did not close the dialog opened with Space"
eventually 10 rang 2 || fail "cancel after Space: $(bells) bells instead of 2"

# A mistyped name: the dialog says that the file does not exist, in a box of its own without a
# title, and stays open; no file is made. Closing the box and cancelling is a cancel like any
# other, and the window takes the next click (the step after this one).
mistyped="$work/my saves/profile.db3"
untitled() { xdotool search --onlyvisible --name '^$' 2>/dev/null | sort | xargs; }
untitled_before=$(untitled)
refusal_shown() { [ "$(untitled)" != "$untitled_before" ]; }
refusal_closed() { [ "$(untitled)" = "$untitled_before" ]; }
choose "$mistyped"
eventually 10 refusal_shown || fail "the dialog took a name that does not exist"
xdotool key Return
eventually 10 refusal_closed || fail "the box that says the file does not exist did not close"
dialog_open || fail "the dialog did not stay open after the refusal"
xdotool key Escape
eventually 10 dialog_closed || fail "Escape did not close the dialog after the refusal"
eventually 10 rang 3 || fail "cancel after the refusal: $(bells) bells instead of 3"
alive || fail "the program ended on a mistyped name"
[ ! -e "$mistyped" ] || fail "the mistyped name became a file"

# A profile chosen by its Windows path: unlocked, the default sound.
choose "$profile"
eventually 10 unlocked "$profile" || fail "the profile was not unlocked"
eventually 10 rang 4 || fail "unlock: $(bells) bells instead of 4"

# The dialog offers the last path again: Return on the focused button opens it, Return in the
# dialog takes the offered file as it is.
sqlite3 "$profile" "UPDATE ProfileSettings SET Value = 'false' WHERE Name = 'CarUnlocked_Falcon'"
xdotool key Return
eventually 10 dialog_open || fail "Return on the button did not open the dialog"
xdotool key Return
eventually 10 unlocked "$profile" || fail "the offered path was not the last one chosen"
eventually 10 rang 5 || fail "second unlock: $(bells) bells instead of 5"

# A database error: a box titled "Quendrill" over the window, no sound; the window stays.
before=$(md5sum <"$damaged")
choose "$damaged"
titled_quendrill() { xdotool search --onlyvisible --name '^Quendrill$' 2>/dev/null | sort | xargs; }
report_shown() { [ "$(titled_quendrill | wc -w)" = 2 ]; }
only_the_window() { [ "$(titled_quendrill)" = "$window" ]; }
eventually 10 report_shown || fail "no error box titled Quendrill besides the window"
xdotool key Return
eventually 10 only_the_window || fail "the error box did not close, or the window went with it"
sleep 0.5
rang 5 || fail "the database error made a sound"
alive || fail "the program ended on a database error"
[ "$(md5sum <"$damaged")" = "$before" ] || fail "the damaged file was changed"

# A file without the settings table: the critical-stop sound, then the end with status 0.
schema=$(sqlite3 "$not_a_profile" .schema)
choose "$not_a_profile"
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status"
eventually 10 rang 6 || fail "end: $(bells) bells instead of 6"
[ "$(sqlite3 "$not_a_profile" .schema)" = "$schema" ] || fail "the file without settings changed"

echo "Windows window end-to-end under Wine: all steps passed"
