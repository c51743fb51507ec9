#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Installs the Debian package on this machine, starts the installed program the way its desktop
# entry does on a real X server (Xvfb) and sees its window, then purges the package and checks
# that nothing of it is left. The package is purged on every way out, failures included, so
# the machine is left as it was found. Needs root (or sudo).
# Usage: installed.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh

source scripts/lib/x11.sh
installed_by_us=false
purge_ours() {
    if $installed_by_us; then apt_get purge -y -qq quendrill >/dev/null 2>&1 || true; fi
}
at_exit purge_ours

[ "$(dpkg-deb -f "$deb" Package)" = quendrill ] || fail "$deb is not the quendrill package"
# An installation that was here before is someone else's to keep.
package_installed quendrill && fail "quendrill is already installed; purge it first"

# Everything the package depends on is on a machine that built it: installing it must add the
# package alone, so that purging it restores the machine.
added=$(apt_get install -s --no-install-recommends "$deb" | awk '/^Inst / {print $2}')
[ "$added" = quendrill ] ||
    fail "installing would also add: $(echo "$added" | grep -v '^quendrill$' | xargs)"

installed_by_us=true
apt_get install -y -qq --no-install-recommends "$deb" >/dev/null
package_installed quendrill || fail "the package did not install"
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')
for file in "${files[@]}"; do
    [ -f "$file" ] || fail "$file is missing after the install"
done

# --- the installed program, started as its desktop entry starts it -------------------------
entries=$(printf '%s\n' "${files[@]}" | grep '^/usr/share/applications/.*\.desktop$' || true)
[ "$(echo "$entries" | wc -w)" = 1 ] || fail "the package must hold one desktop entry: $entries"
entry=$entries
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(command -v "$(key Exec)")" = /usr/bin/Quendrill ] ||
    fail "the entry does not start the installed program"

start_xvfb
plain_session

# The entry's Exec line has no arguments or field codes, so plain word splitting runs it.
(cd "$HOME" && exec $(key Exec)) >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")
window=$(program_window) ||
    { cat "$work/program.log" >&2; fail "the installed program showed no window"; }
[ "$(xdotool getwindowpid "$window")" = "$program" ] ||
    fail "the window is not the installed program's"
# On X11 a dock matches the window to its entry by the window's class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
[ "$class" = "$(key StartupWMClass)" ] || fail "window class $class does not match the entry"
kill "$program"
wait "$program" 2>/dev/null || true

# --- removal --------------------------------------------------------------------------------
installed_by_us=false
apt_get purge -y -qq quendrill >/dev/null
package_installed quendrill && fail "the package is still installed"
status=$(dpkg-query -W -f='${Status}' quendrill 2>/dev/null || true)
case $status in "" | *" not-installed") ;; *) fail "the package is left as: $status" ;; esac
for file in "${files[@]}"; do
    [ ! -e "$file" ] || fail "$file is left after the purge"
done

echo "package: installed ${#files[@]} files, the installed program showed its window, purged clean"
