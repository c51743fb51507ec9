#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Installs the build into a temporary root as a package would (prefix /usr) and checks what a
# desktop finds there: exactly the expected files, every icon at its size, the desktop entry and
# the metainfo valid without a single warning, and the entry's icon and program installed.
# Usage: tree.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=$1
id=$2
source "$(dirname "$0")/../../scripts/lib/harness.sh"
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

sizes=(16 24 32 48 64 128 256)
expected=(
    usr/bin/Quendrill
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/Quendrill.1.gz
    usr/share/doc/quendrill/changelog.gz
    usr/share/doc/quendrill/copyright
)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
installed=$(cd "$root" && find . -type f -printf '%P\n' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed") ||
    fail "the installed files differ from the expected ones (< expected, > installed)"

[ -x "$root/usr/bin/Quendrill" ] || fail "the program is not executable"
for size in "${sizes[@]}"; do
    actual=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done

desktop=$root/usr/share/applications/$id.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"
# --strict fails on every finding but the pedantic hints (the id's capital, which is the usual
# spelling of an application id). validate-tree also checks that the metainfo's launchable
# names the installed desktop entry.
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree"

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Icon)" = "$id" ] || fail "the entry's icon is $(key Icon), not $id"
[ -x "$root/usr/bin/$(key Exec)" ] || fail "the entry starts $(key Exec), which is not installed"
[ "$(key StartupWMClass)" = Quendrill ] || fail "the entry's window class"

echo "install tree: ${#expected[@]} files, all valid"
