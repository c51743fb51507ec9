#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The Windows program run from a folder into which DLLs were dropped, as a web page may drop
# them into Downloads, each named after a DLL that the program, its window or its dialog loads:
# started, its dialog opened and cancelled, a profile unlocked and the window closed, it must not
# have loaded one of them. A planted DLL leaves a mark beside itself when loaded, which a DLL
# loaded on purpose shows first, and Wine's record of the loads (WINEDEBUG=+loaddll) must show
# none loaded from the folder, and every name planted loaded from somewhere, so that the list
# stays that of what the program uses.
# Usage: planted-dlls.sh PROGRAM.exe PLANTED.dll  (in the Wine session of wine-session.sh)
set -euo pipefail
program=$(realpath "$1")
planted=$(realpath "$2")
: "${WINEPREFIX:?run in the Wine session: wine-session.sh run}" "${DISPLAY:?run in the Wine session}"
here=$(dirname "$0")
source "$here/../../scripts/lib/wine.sh"
source "$here/../support/profiles.sh"
source "$here/drive.sh"

# What the program loads by name under Wine: its imports with theirs, what its window loads on
# demand, the system's cryptographic provider with its DLLs, through which the stack protector's
# canary is made at the start, and the dialog's library with what that brings. Left out are
# ntdll, which Wine maps before anything, and Wine's display driver, loaded by its full path.
names=(advapi32.dll bcrypt.dll combase.dll comctl32.dll comdlg32.dll compstui.dll crypt32.dll
       gdi32.dll imm32.dll kernel32.dll kernelbase.dll msimg32.dll msvcrt.dll ole32.dll
       rpcrt4.dll rsaenh.dll sechost.dll shcore.dll shell32.dll shlwapi.dll ucrtbase.dll
       user32.dll uxtheme.dll version.dll win32u.dll winspool.drv zlib1.dll)

# A planted DLL that is loaded leaves its mark: here one loaded on purpose, by its full path.
control="$work/control/control.dll"
mkdir -p "$(dirname "$control")"
cp "$planted" "$control"
wine rundll32.exe "$(windows_path "$control"),Run" </dev/null >/dev/null 2>&1 || true
[ -e "$control.loaded" ] || fail "a planted DLL loaded on purpose left no mark"

downloads="$work/Downloads"
mkdir -p "$downloads"
marks() { (cd "$downloads" && find . -name '*.loaded' -printf '%f ') }
# Whichever step fails, the marks tell which planted DLLs had run by then.
fail() {
    echo "FAIL: $*; marks: $(marks)" >&2
    exit 1
}
cp "$program" "$downloads/Quendrill.exe"
for name in "${names[@]}"; do cp "$planted" "$downloads/$name"; done
profile="$work/my saves/profiles.db3"
make_profile "$profile"

export WINEDEBUG=+loaddll
start_program "$downloads/Quendrill.exe" "$work/program.log"
click_unlock "cancel"
xdotool key Escape
eventually 10 dialog_closed || fail "Escape did not close the dialog"
choose "$profile"
eventually 10 unlocked "$profile" || fail "the profile was not unlocked"
eventually 10 dialog_closed || fail "the dialog did not close"
xdotool key alt+F4
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the window did not close"
status=0
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status"

[ -z "$(marks)" ] || fail "planted DLLs ran"
# Wine's trace lines start with the thread's id, the program's main thread's being the first.
thread=$(grep -m1 -F 'Quendrill.exe" at' "$work/program.log" | cut -d: -f1)
loads=$(grep "^$thread:trace:loaddll:.* Loaded L\"" "$work/program.log")
from_downloads=$(grep -i 'Downloads\\\\[^\\"]*" at [0-9A-F]*: native' <<<"$loads" |
    grep -v 'Quendrill.exe"' || true)
[ -z "$from_downloads" ] || fail "loaded from beside the program: $from_downloads"
for name in "${names[@]}"; do
    grep -qiF "\\$name\" at" <<<"$loads" || fail "the program never loaded $name: update the list"
done

echo "Planted DLLs under Wine: none of ${#names[@]} loaded from beside the program"
