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

# What building the benchmarks adds: Google Benchmark and the X client library of the start-up
# watcher. scripts/test builds them too, so that they compile and pass the style checks.
BENCH_BUILD_PACKAGES=(libbenchmark-dev libxcb1-dev)

# What scripts/bench adds to that: a virtual X server, xdotool and pgrep, GNU time for peak
# memory, strace and valgrind to see where the time goes, jq to read the results and gnuplot to
# draw them.
BENCH_PACKAGES=("${BENCH_BUILD_PACKAGES[@]}" xvfb xdotool procps time strace valgrind jq gnuplot-nox)
