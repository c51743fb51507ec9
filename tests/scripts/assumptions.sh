#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Checks what the project's scripts assume of the machine they run on, with stand-ins for the
# commands whose effects matter (sudo, apt-get, cmake, git, the linters) put first on PATH:
# - apt-get, reached through a sudo that resets the environment as sudo does, still runs
#   without questions;
# - scripts/run without a display says so in one line and builds nothing;
# - scripts/check-style finds our sources without git, and no build files.
# Usage: assumptions.sh (run by CTest; needs root to try sudo's path as another user)
set -euo pipefail
top=$(realpath "$(dirname "$0")/../..")
source "$top/scripts/lib/harness.sh"

fakes=$work/fakes
mkdir -p "$fakes" "$work/seen"
chmod 777 "$work/seen"
chmod 755 "$work" "$fakes"
fake() { printf '#!/bin/sh\n%s\n' "$2" >"$fakes/$1" && chmod 755 "$fakes/$1"; }

# --- apt-get through sudo -------------------------------------------------------------------
# sudo's env_reset keeps hardly more than PATH; our stand-in keeps exactly that.
fake sudo 'exec env -i PATH="$PATH" "$@"'
fake apt-get "echo \"\${DEBIAN_FRONTEND:-unset}\" >$work/seen/apt-get"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# A copy the other user can read wherever the tree lies (root's home is closed to it).
install -m 644 "$top/scripts/lib/packages.sh" "$work/packages.sh"
"${as_user[@]}" env -i PATH="$fakes:/usr/bin:/bin" \
    bash -c 'source "$1" && apt_get install -y something' _ "$work/packages.sh"
[ "$(cat "$work/seen/apt-get")" = noninteractive ] ||
    fail "apt-get behind sudo ran with DEBIAN_FRONTEND=$(cat "$work/seen/apt-get")"

# --- scripts/run without a display ----------------------------------------------------------
fake cmake "echo called >$work/seen/cmake; exit 1"
status=0
env -i PATH="$fakes:/usr/bin:/bin" HOME="$work" bash "$top/scripts/run" \
    >"$work/run.out" 2>"$work/run.err" || status=$?
[ "$status" -ne 0 ] || fail "scripts/run without a display succeeded"
[ ! -e "$work/seen/cmake" ] || fail "scripts/run started building without a display"
[ ! -s "$work/run.out" ] && [ "$(wc -l <"$work/run.err")" -eq 1 ] ||
    fail "scripts/run said more than one line: $(cat "$work/run.out" "$work/run.err")"
grep -q 'DISPLAY' "$work/run.err" && grep -q 'xvfb-run' "$work/run.err" ||
    fail "scripts/run did not say what is missing and how to try it: $(cat "$work/run.err")"

# --- scripts/check-style without git --------------------------------------------------------
fake git 'echo "git: not installed" >&2; exit 127'
fake clang-format "printf '%s\n' \"\$@\" >$work/seen/clang-format"
env -i PATH="$fakes:/usr/bin:/bin" bash "$top/scripts/check-style" ||
    fail "scripts/check-style failed without git"
formatted=$work/seen/clang-format
grep -qx profile/UnlockProfile.cpp "$formatted" && grep -qx app/qt/MainUnit.h "$formatted" ||
    fail "clang-format was not given our sources"
! grep -q '^build' "$formatted" || fail "clang-format was given build files"

echo "script assumptions: all checks passed"
