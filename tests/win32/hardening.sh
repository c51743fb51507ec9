#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The protections of the Windows program, read back from the built file: ASLR with 64-bit
# entropy and DEP in its header, with the relocations that ASLR needs, a time stamp of zero, and
# in its code the calls of GCC's stack protector and of mingw-w64's checked buffer functions,
# with the random canary's source among its imports. The released program is stripped: the
# link map names the addresses, the disassembly shows the calls to them. Every check is run and
# reported; the script fails if one fails.
# Usage: hardening.sh PROGRAM.exe PROGRAM.map OBJDUMP
set -euo pipefail
program=$1
map=$2
objdump=$3
export LC_ALL=C

failed=0
pass() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

headers=$("$objdump" -p "$program")
field() { awk -v name="$1" '$1 == name {print $2; exit}' <<<"$headers"; }

# ASLR (64-bit entropy) and DEP: bits of the optional header's DllCharacteristics.
characteristics=$((16#$(field DllCharacteristics)))
for flag in HIGH_ENTROPY_VA:0x20 DYNAMIC_BASE:0x40 NX_COMPAT:0x100; do
    if ((characteristics & ${flag#*:})); then
        pass "DllCharacteristics has ${flag%:*}"
    else
        fail "DllCharacteristics lacks ${flag%:*}"
    fi
done
# A program without relocations cannot be moved, whatever its header asks for.
relocations=$(awk '$1 == "Entry" && $2 == 5 {print $4; exit}' <<<"$headers")
if ((($(field Characteristics) & 0x1) == 0)) && [ $((16#${relocations:-0})) -gt 0 ]; then
    pass "relocations kept: 0x$relocations bytes"
else
    fail "the relocations are stripped"
fi

# The COFF header's time stamp, at 8 bytes into the header that offset 0x3c points at.
pe=$(od -An -tu4 -j 60 -N 4 "$program" | tr -d ' ')
stamp=$(od -An -tu4 -j $((pe + 8)) -N 4 "$program" | tr -d ' ')
if [ "$stamp" = 0 ]; then
    pass "time stamp 0"
else
    fail "time stamp $stamp: the link time is in the program"
fi

# The calls of the named function in the program's code: its address from the map.
code=$("$objdump" -d --no-show-raw-insn "$program")
calls_to() {
    local address
    address=$(awk -v name="$1" '$1 ~ /^0x/ && $2 == name {print $1; exit}' "$map")
    [ -n "$address" ] || { echo 0; return; }
    grep -cE "(call|jmp) +$(printf '0x%x' "$address")\$" <<<"$code" || true
}

canaries=$(calls_to __stack_chk_fail)
if [ "$canaries" -gt 0 ]; then
    pass "stack protector: $canaries calls of __stack_chk_fail"
else
    fail "no function checks a stack canary"
fi
if grep -q 'CryptGenRandom' <<<"$headers"; then
    pass "the canary is random: CryptGenRandom imported for libssp's guard"
else
    fail "no random source for the stack canary"
fi

checked=0
details=()
while read -r name; do
    count=$(calls_to "$name")
    if [ "$count" -gt 0 ]; then
        checked=$((checked + count))
        details+=("$name $count")
    fi
done < <(awk '$1 ~ /^0x/ && $2 ~ /^__[a-z0-9]+_chk$/ {print $2}' "$map" | sort -u)
if [ "$checked" -gt 0 ]; then
    pass "_FORTIFY_SOURCE: $checked calls of checked functions ($(IFS=,; echo "${details[*]}"))"
else
    fail "no checked buffer function is called: _FORTIFY_SOURCE is off"
fi

exit "$failed"
