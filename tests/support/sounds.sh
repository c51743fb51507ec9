# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# A PulseAudio server whose only output is a sink the end-to-end tests record, and how they tell
# what was heard; sourced, not run, after scripts/lib/harness.sh. start_recorded_sound_server
# starts the server on the socket $work/pulse/socket (PULSE_SERVER names it); listen records
# what it plays from then on; expect_heard compares that with the theme's sounds.

theme=/usr/share/sounds/freedesktop/stereo

# Energy: the sum of the squared samples, as sox's RMS amplitude squared times the samples.
energy() { sox "$@" -n stat 2>&1 | awk '/Samples read/ {n=$3} /RMS +amplitude/ {r=$3} END {printf "%.6f", r*r*n}'; }
heard_energy() { energy -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw"; }

# Without rewinds: a sink that rewinds to mix a new sound in at once has its monitor drop part
# of what it played, or lay two sounds over each other.
start_recorded_sound_server() {
    mkdir -p "$work/pulse"
    chmod 755 "$work/pulse"
    export PULSE_SERVER="unix:$work/pulse/socket"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
        --load="module-null-sink sink_name=recorded rate=44100 channels=2 norewinds=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/socket" \
        >"$work/pulse.log" 2>&1 &
    pids+=($!)
    eventually 5 pactl info >/dev/null 2>&1 || { cat "$work/pulse.log" >&2; fail "no PulseAudio"; }
    pactl set-default-sink recorded

    # The default event, bell-window-system, falls back to the theme's bell while the theme has
    # no sound of that name.
    default_sound=$theme/bell-window-system.oga
    [ -e "$default_sound" ] || default_sound=$theme/bell.oga
    declare -gA theme_energy=(
        [default]=$(energy "$default_sound" -r 44100 -c 2)
        [critical-stop]=$(energy "$theme/dialog-error.oga" -r 44100 -c 2)
    )
    awk -v d="${theme_energy[default]}" -v c="${theme_energy[critical-stop]}" \
        'BEGIN {exit !(d > 1.5 * c || c > 1.5 * d)}' ||
        fail "the theme's default and critical-stop sounds are too alike in energy to tell apart"
}

# Records what the sound server plays from now on, into $work/heard.raw.
listen() {
    parec -d recorded.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
        >"$work/heard.raw" 2>/dev/null &
    recorder=$!
    pids+=("$recorder")
    eventually 5 bash -c 'pactl list short source-outputs | grep -q .' || fail "no recording"
}

# True once something has been heard since the recording began.
heard_anything() { awk -v h="$(heard_energy)" 'BEGIN {exit !(h > 0)}'; }

# True once at least the energy $1 has been heard, and nothing more for half a second.
sound_over() {
    local before after
    before=$(heard_energy)
    sleep 0.5
    after=$(heard_energy)
    awk -v b="$before" -v a="$after" -v m="$1" 'BEGIN {exit !(b > 0 && b >= m && a <= b * 1.001)}'
}

# Once the sound is over, stops the recording and compares what was heard ($1) with $2 times
# the theme's sound $3 and with as many of the other sound: it must be the first, in full.
expect_heard() {
    # A click's sound comes once its work is over, which may be a while after its file was
    # written: what was heard must first amount to the sounds awaited, as far as the comparison
    # below allows. Each try takes half a second: about ten seconds in all; then what was heard
    # is compared all the same, and the comparison says what it was.
    local awaited
    awaited=$(awk -v e="${theme_energy[$3]}" -v n="$2" 'BEGIN {printf "%.6f", 0.8 * n * e}')
    eventually 1 sound_over "$awaited" || eventually 1 sound_over 0 ||
        fail "nothing was heard after $1"
    kill -INT "$recorder"
    wait "$recorder" 2>/dev/null || true
    local heard kind ratio ratios="" matched=""
    heard=$(heard_energy)
    for kind in default critical-stop; do
        ratio=$(awk -v h="$heard" -v e="${theme_energy[$kind]}" -v n="$2" \
            'BEGIN {printf "%.3f", h / (n * e)}')
        ratios+=" $kind $ratio"
        if awk -v r="$ratio" 'BEGIN {exit !(r >= 0.8 && r <= 1.2)}'; then matched=$kind; fi
    done
    echo "$1: heard energy / energy of $2 theme sound(s):$ratios"
    [ "$matched" = "$3" ] || fail "$1: not heard as $2 whole $3 sound(s):$ratios"
}
