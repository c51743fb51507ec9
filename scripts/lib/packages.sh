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

# What building the program needs; rsvg-convert draws the icon's sizes from its SVG.
BUILD_PACKAGES=(cmake g++ make pkg-config libsqlite3-dev qt6-base-dev libcanberra-dev
                librsvg2-bin)

# What running it adds: the freedesktop sound theme and libcanberra's PulseAudio output.
RUN_PACKAGES=(sound-theme-freedesktop libcanberra-pulse)

# What the tests and the style checks add: GoogleTest, the linters, a virtual X server and
# xdotool for the end-to-end test, a sound server whose output it records, and sox to measure it;
# the validators of the desktop entry and the metainfo, and ImageMagick to measure the icons.
TEST_PACKAGES=(libgtest-dev clang-format clang-tidy xvfb xdotool x11-utils sqlite3
               pulseaudio pulseaudio-utils sox desktop-file-utils appstream imagemagick)
