#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Runs the portable folder in a Debian root that holds only the desktop floor (root.sh), as a
# player runs it, as another user than root: unpacked on a "card", in a folder whose name has
# spaces; every library of the folder, and every symbol it binds, found there, in a root without
# the Qt, ICU, libcanberra, xcb-util, xcb-xkb and xkbcommon that the folder brings, nor GLVND's
# libOpenGL.so.0. Then on a virtual X server with a window
# manager, on a desktop that points Qt at another Qt's plugins and asks for Wayland: the window
# with its size and caption, Qt's own file dialog, a cancel whose default sound a PulseAudio
# server of this machine plays, a profile typed into the dialog and unlocked, Alt+F4 and exit
# status 0; no plugin folder outside the folder is even looked at. Once more without any sound
# server: the same start, cancel and end, without a failure.
# Usage: in-root.sh ROOT ARCHIVE (as root, through sudo otherwise: it mounts into the root)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"
root=$(realpath "$1")
archive=$(realpath "$2")
here=$(dirname "$0")
source "$here/../../scripts/lib/x11.sh"
source "$here/../support/profiles.sh"
source "$here/../support/sounds.sh"
source "$here/../support/window.sh"

# --- the folder, where a player might unpack it ---------------------------------------------
player=65534 # nobody
home=/home/player
remove_home() { rm -rf "${root:?}$home" "$root/opt/other-qt"; }
at_exit remove_home
remove_home
mkdir -p "$root$home/SD card"
tar -xf "$archive" -C "$root$home/SD card"
unpacked=("$root$home/SD card"/Quendrill-*-linux-*)
inside=${unpacked[0]#"$root"} # its path in the root
[ -x "$root$inside/Quendrill" ] || fail "no program Quendrill at the top of the folder"
profile="$home/.wine/drive_c/users/player/Documents/Rally/profiles.db3"
make_profile "$root$profile"
mkdir -m 700 "$root$home/.run"
chown -R "$player:$player" "$root$home"
# Another Qt's plugins, as a desktop with Qt installed has them, which its environment names.
mkdir -p "$root/opt/other-qt"
cp -r /usr/lib/x86_64-linux-gnu/qt6/plugins "$root/opt/other-qt/"

# Runs a command in the root as the player, in a mount namespace of its own that sees this
# system's /proc and /dev, the X server's sockets and the sound server's folder, with nothing
# of this environment but the variables given before the command (NAME=VALUE ...). Called in a
# subshell (of a $(...) or a &), which it becomes: the program's own process in the end.
in_root() {
    exec unshare --mount --propagation private -- bash -c '
        root=$1
        shift
        mkdir -p "$root/proc" "$root/dev" "$root/tmp/.X11-unix" "$root/run/host-pulse"
        mount --rbind /proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        mount --bind "$SOUND_FOLDER" "$root/run/host-pulse"
        exec chroot --userspec=65534:65534 "$root" /usr/bin/env -i "$@"' \
        in-root "$root" PATH=/usr/bin:/bin "$@"
}
export SOUND_FOLDER=$work/pulse
mkdir -p "$SOUND_FOLDER"
# The X server first: it makes the folder of the X sockets that the root is shown.
start_xvfb
plain_session
start_icewm

# --- a root without what the folder brings, in which each of its libraries is found ----------
# What a bare system lacks, which the folder carries: Qt, ICU, libcanberra, the xcb-util
# helpers, xcb's XKB protocol and xkbcommon; and GLVND's libOpenGL.so.0, which many desktops
# lack and the folder needs not. (Others it carries, such as libogg, come with the floor's own.)
absent='^lib(Qt6|icu|canberra|xcb-(icccm|image|keysyms|render-util|util|xkb)\.|xkbcommon|OpenGL\.)'
in_the_root=$(chroot "$root" /sbin/ldconfig -p | awk '{print $1}' | grep -E "$absent" || true)
[ -z "$in_the_root" ] || fail "the root has what the folder brings or needs not: $in_the_root"
# Each library that a file of the folder needs found there, and each symbol it binds.
missing=$(in_root bash -c 'cd "$0" && for f in Quendrill $(find lib plugins -name "*.so*"); do
    ldd -r "$f" 2>&1 | sed -n -e "s|^\t\(.*\) => not found\$|$f: \1|p" \
        -e "s|^\(undefined symbol: .*\)|$f: \1|p"; done' "$inside")
[ -z "$missing" ] || fail "libraries or symbols not found in the root: $missing"
echo "every library and symbol of the folder is found in the root, which has no Qt, ICU," \
    "libcanberra, xcb-util, xcb-xkb, xkbcommon or libOpenGL of its own"

# --- the program on X ------------------------------------------------------------------------
# Starts the program in the root, its standard error in $work/program.log, with the sound
# server $1 ("none" for none); sets program_pid and window.
start_program() {
    local sound=unix:/run/host-pulse/socket
    [ "$1" = none ] && sound=unix:/run/host-pulse/none
    in_root HOME="$home" XDG_RUNTIME_DIR="$home/.run" DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 \
        PULSE_SERVER="$sound" QT_PLUGIN_PATH=/opt/other-qt/plugins \
        QT_QPA_PLATFORM_PLUGIN_PATH=/opt/other-qt/plugins/platforms QT_QPA_PLATFORM=wayland \
        QT_QPA_PLATFORMTHEME=gtk3 QT_DEBUG_PLUGINS=1 "$inside/Quendrill" 2>"$work/program.log" &
    program_pid=$!
    pids+=("$program_pid")
    window=$(program_window) || { tail -n 20 "$work/program.log" >&2; fail "no window"; }
    [ "$(xdotool getwindowname "$window")" = Quendrill ] || fail "the window's caption"
    expect_window_size "$window"
}

cancel() {
    open_dialog "$window" "cancel"
    xdotool key Escape
    eventually 5 bash -c "! xdotool search --onlyvisible --name '^Open$' >/dev/null" ||
        fail "Escape did not close the dialog"
}

# Closes the window with Alt+F4, as the window manager takes it, and expects status 0.
close_and_expect_zero() {
    xdotool windowfocus --sync "$window" key alt+F4
    timeout 10 tail --pid="$program_pid" -s 0.05 -f /dev/null || fail "the program did not end"
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" = 0 ] || fail "exit status $status"
}

start_recorded_sound_server
start_program with-sound
listen
cancel
expect_heard "the cancel" 1 default
# What the running program has loaded, its sound driver by now among it: the folder's copy of
# every library the folder carries, and nothing of the other Qt. The paths, as this system sees
# them, are turned into the root's.
loaded=$(awk 'NF >= 6 && /\.so/ {$1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print}' \
    "/proc/$program_pid/maps" | sort -u | sed "s|^$root||")
grep -q -x -F "$inside/lib/libcanberra-0.30/libcanberra-pulse.so" <<<"$loaded" ||
    fail "the folder's sound driver is not loaded"
while IFS= read -r path; do
    if [ -e "$root$inside/lib/$(basename "$path")" ] && [[ $path != "$inside/"* ]] ||
        [[ $path == /opt/other-qt/* ]]; then
        fail "the program loaded $path instead of the folder's own"
    fi
done <<<"$loaded"
choose "$window" "$profile"
eventually 5 unlocked "$root$profile" || fail "the profile was not unlocked"
close_and_expect_zero
# Qt names every folder it looks in for plugins; each must be the folder's own.
looked=$(grep -o 'checking directory path "[^"]*"' "$work/program.log" | cut -d'"' -f2 | sort -u)
[ -n "$looked" ] || fail "Qt named no plugin folder it looked in"
foreign=$(grep -v -F "$inside/" <<<"$looked" || true)
[ -z "$foreign" ] || fail "Qt looked for plugins outside the folder: $foreign"
echo "with a sound server: the window, its dialog, the cancel heard, the profile unlocked, status 0;" \
    "plugins looked for only in the folder"

start_program none
cancel
close_and_expect_zero
echo "without a sound server: the window, its dialog and a cancel, status 0"
