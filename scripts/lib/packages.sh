# Installs the Debian packages named as arguments that are not installed yet. Sourced by the
# project's scripts; needs root (or sudo) only when something is missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# What building the program needs.
BUILD_PACKAGES=(cmake g++ make pkg-config libsqlite3-dev qt6-base-dev libcanberra-dev)

# What running it adds: the freedesktop sound theme and libcanberra's PulseAudio output.
RUN_PACKAGES=(sound-theme-freedesktop libcanberra-pulse)

# What the tests and the style checks add: GoogleTest, the linters, a virtual X server and
# xdotool for the end-to-end test, a sound server whose output it records, and sox to measure it.
TEST_PACKAGES=(libgtest-dev clang-format clang-tidy xvfb xdotool x11-utils sqlite3
               pulseaudio pulseaudio-utils sox)

# What building for Windows adds: the MinGW-w64 cross compiler (win32 threads, so no pthreads
# DLL), and for SQLite, Debian's own source package unpacked by dpkg-source, its configure run
# with the native compiler and its amalgamation generated with tclsh.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-win32 gcc libc6-dev dpkg-dev xz-utils tcl)

# What the Windows tests add: GoogleTest's sources, Wine (run as `wine`) with its fonts, a
# virtual X server, xdotool and the X and XKB utilities to drive the window and hear its bell,
# and the sqlite3 shell to prepare and read the profiles.
WINE_TEST_PACKAGES=(googletest wine wine64 fonts-wine xvfb xdotool x11-utils x11-xkb-utils sqlite3)
