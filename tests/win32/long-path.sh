#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Runs a Windows program ($1, with the arguments after it) under Wine from a copy of it, under
# its own name, in a folder whose Windows path is longer than MAX_PATH (260 characters), where a
# program that reads its own path into MAX_PATH characters gets it cut short. The folder's own
# path is that long, so that a path cut there ends inside a folder's name, not the program's.
# Usage: long-path.sh PROGRAM.exe [ARGS...]  (in the Wine session of wine-session.sh:
# WINEPREFIX, DISPLAY)
set -euo pipefail
program=$(realpath "$1")
shift
: "${WINEPREFIX:?run in the Wine session: wine-session.sh run}" "${DISPLAY:?run in the Wine session}"
here=$(dirname "$0")
source "$here/../../scripts/lib/wine.sh"
source "$here/drive.sh"

folder=$work
while [ "$(windows_path "$folder" | wc -m)" -le 260 ]; do
    folder+=/$(printf 'long-folder-name-%.0s' {1..6})
done
mkdir -p "$folder"
cp "$program" "$folder/"
echo "Run from a folder whose Windows path has $(windows_path "$folder" | wc -m) characters"
wine "$folder/$(basename "$program")" "$@"
