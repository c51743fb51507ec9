#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Runs a Windows program ($2...) under Wine with the screen at $1 dpi, and tells it which through
# QUENDRILL_TEST_DPI. Usage: at-dpi.sh DPI PROGRAM.exe [ARGS...]  (in the Wine session of
# wine-session.sh: WINEPREFIX, DISPLAY)
set -euo pipefail
dpi=$1
shift
: "${WINEPREFIX:?run in the Wine session: wine-session.sh run}" "${DISPLAY:?run in the Wine session}"
source "$(dirname "$0")/../../scripts/lib/wine.sh"

wine_dpi "$dpi"
QUENDRILL_TEST_DPI=$dpi wine "$@"
