#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Sets the stage for an AT-SPI client of this folder (accessibility.py, translations.py):
# a real X server (Xvfb) with a window manager, so that windows get the focus as on a desktop,
# and a private D-Bus session in which the AT-SPI bus and its registry are started on demand,
# when the program or the client first asks for them.
# Usage: at-spi-session.sh PROGRAM CLIENT.py
set -euo pipefail
program=$(realpath "$1")
client=$2
here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/lib/x11.sh"

start_xvfb
# No desktop platform theme: Qt's own file dialog, whose parts AT-SPI shows.
plain_session
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# A sound server that is not there: the program rings the X bell instead, and no server is
# spawned that would outlive the test.
export PULSE_SERVER="unix:$work/no-sound-server"

start_icewm

# Debian's python3, which python3-pyatspi is for, writing no compiled modules into the sources.
# The session's bus ends with the test, and the AT-SPI bus launcher and registry end with it.
dbus-run-session -- /usr/bin/python3 -B "$here/$client" "$program" "$work"
