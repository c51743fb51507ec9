# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Runs apt-get as root (through sudo when needed), never stopping at a question. Another apt may
# hold the dpkg lock on a shared machine: wait for it rather than fail. The variable is set
# behind sudo, whose env_reset would drop it from our environment.
apt_get() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# True when the Debian package is installed.
package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'
}

# Installs the Debian packages named as arguments that are not installed yet. Sourced by the
# project's scripts; needs root (or sudo) only when something is missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The address of the Debian archive that this machine's apt installs from, as its sources name
# it; read, never written anywhere, for debootstrap, which needs one.
debian_archive() {
    local query=(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Identifier: Packages')
    [ -n "$("${query[@]}" 2>/dev/null)" ] || apt_get update -qq
    "${query[@]}" 2>/dev/null | sort -u | head -n1 | grep . ||
        { echo "apt's sources name no Debian archive" >&2; return 1; }
}

# What building the core (layer and unlock) needs; the presets build with Ninja.
CORE_PACKAGES=(cmake ninja-build g++ pkg-config libsqlite3-dev)

# What building the program needs; rsvg-convert draws the icon's sizes from its SVG.
BUILD_PACKAGES=("${CORE_PACKAGES[@]}" qt6-base-dev libcanberra-dev librsvg2-bin)

# What packaging it adds: dpkg-buildflags gives Debian's hardening flags, dpkg-shlibdeps finds
# the package's Depends, file tells CPack which installed files are programs.
PACKAGE_PACKAGES=(dpkg-dev file)

# What running it adds: the freedesktop sound theme, libcanberra's PulseAudio output, and Qt's
# translations, which put the file dialog and the boxes' buttons in the desktop's language.
RUN_PACKAGES=(sound-theme-freedesktop libcanberra-pulse qt6-translations-l10n)

# What the tests and the style checks add: GoogleTest, the linters, reuse to check that every file
# states its copyright and licence (rsync copies the sources it checks), a virtual X server and
# xdotool for the end-to-end test, a sound server whose output it records, sox to measure it,
# lintian, which holds the Debian package to Debian's policy, strace and pgrep, with which the
# start-up trace check watches the program, and ss, which shows the X session's test a
# connection waiting for its server.
TEST_PACKAGES=(libgtest-dev clang-format clang-tidy reuse rsync xvfb xdotool x11-utils sqlite3
               pulseaudio pulseaudio-utils sox valgrind lintian strace procps iproute2)

# What the fuzz targets add: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What the desktop tests add: the validators of the desktop entry and the metainfo, ImageMagick to
# measure the icons, what a screen reader stands on (a D-Bus session, the AT-SPI buses and
# Python's AT-SPI client, for Debian's own python3), a window manager that gives new windows
# the focus as a desktop does, and Qt's GTK platform theme, through which a dark GTK theme reaches
# the window.
DESKTOP_PACKAGES=(desktop-file-utils appstream imagemagick dbus-daemon at-spi2-core
                  python3-pyatspi icewm qt6-gtk-platformtheme)

# What building for Windows adds: the MinGW-w64 cross compiler (win32 threads, so no pthreads
# DLL), for SQLite, Debian's own source package unpacked by dpkg-source, its configure run
# with the native compiler and its amalgamation generated with make and tclsh, and
# strip-nondeterminism, which takes the builder's ids and file system out of the release zip.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-win32 gcc libc6-dev make dpkg-dev xz-utils tcl
                  strip-nondeterminism)

# What the Windows tests add: GoogleTest's sources, Wine (run as `wine`) with its fonts, a
# virtual X server, xdotool and the X and XKB utilities to drive the window and hear its bell,
# and the sqlite3 shell to prepare and read the profiles.
WINE_TEST_PACKAGES=(googletest wine wine64 fonts-wine xvfb xdotool x11-utils x11-xkb-utils sqlite3)

# What building the benchmarks adds: Google Benchmark and the X client libraries of the start-up
# watcher (with the Damage and XTEST extensions, to see a window painted and to click it). scripts/test builds them too, so that they compile and pass the style checks.
BENCH_BUILD_PACKAGES=(libbenchmark-dev libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev)

# What the portable folder adds to building the program: patchelf to set the run paths of what
# it carries, and what it carries besides the libraries: libcanberra's PulseAudio driver, Qt's
# translations and the freedesktop sounds.
PORTABLE_PACKAGES=(patchelf libcanberra-pulse qt6-translations-l10n sound-theme-freedesktop)

# What the portable folder's tests add: debootstrap to make the Debian roots they run it in, and
# what drives it there (a virtual X server, a window manager, a recorded sound server).
PORTABLE_TEST_PACKAGES=(debootstrap xvfb icewm xdotool x11-utils sqlite3 pulseaudio
                        pulseaudio-utils sox binutils xz-utils)

# What scripts/bench adds to that: a virtual X server, xdotool and pgrep, GNU time for peak
# memory, strace and valgrind to see where the time goes, jq to read the results and gnuplot to
# draw them.
BENCH_PACKAGES=("${BENCH_BUILD_PACKAGES[@]}" xvfb xdotool procps time strace valgrind jq gnuplot-nox)
