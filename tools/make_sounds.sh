#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the game's eleven sound effects into "data/sound files/" (or into the
# folder given as the first argument): mono, 22050 Hz, 16-bit PCM, a few
# seconds each. Everything is synthesised with sox (and awk for one pitch
# contour); sox runs in repeatable mode, so its noise has a fixed seed, and the
# other choices come from a fixed-seed generator below: the same sox gives the
# same files byte for byte.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/data/sound files}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RATE=22050
FLOAT=(-e floating-point -b 32)

# sox in repeatable mode, without dither, quiet.
sx() { sox -R -D -V1 "$@"; }
# Synthesises into a float work file: gen NAME EFFECTS...
gen() {
    local name=$1
    shift
    sx -n -r "$RATE" -c 1 "${FLOAT[@]}" "$work/$name" "$@"
}
# The same at four times the rate, for waveforms whose overtones would
# otherwise fold back as false notes; the result is brought back to the rate.
genFine() {
    local name=$1
    shift
    sx -n -r $((RATE * 4)) -c 1 "${FLOAT[@]}" "$work/$name" "$@" lowpass -2 4000 rate "$RATE"
}
# Processes work files into another: fx OUT IN... -- EFFECTS...
fx() {
    local target=$1 inputs=()
    shift
    while [ "$1" != "--" ]; do
        inputs+=("$work/$1")
        shift
    done
    shift
    sx "${inputs[@]}" "${FLOAT[@]}" "$work/$target" "$@"
}
# Mixes work files, each at its own volume: mixv OUT VOL IN VOL IN ... -- EFFECTS...
mixv() {
    local target=$1 args=()
    shift
    while [ "$1" != "--" ]; do
        args+=(-v "$1" "$work/$2")
        shift 2
    done
    shift
    if [ ${#args[@]} -eq 2 ]; then
        sx "${args[@]}" "${FLOAT[@]}" "$work/$target" "$@"
    else
        sx -m "${args[@]}" "${FLOAT[@]}" "$work/$target" "$@"
    fi
}
# Writes a finished sound with its loudest sample at PEAK dB; the steady
# tones (blips, whistle) peak lower so that they sound no louder than the
# rest: finish NAME.wav IN PEAK
finish() {
    sx "$work/$2" -r "$RATE" -c 1 -b 16 -e signed-integer "$out/$1" norm "$3"
}

# A fixed-seed linear congruential generator: rnd N sets R to 0..N-1.
seed=20240611
rnd() {
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    R=$(((seed / 65536) % $1))
}
# Milliseconds as sox seconds: sec 1234 -> 1.234
sec() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# One long stretch of white noise; every burst takes its own part of it, so
# that no two overlapping bursts are the same noise (which would ring).
gen noise.wav synth 60 whitenoise
noiseAt=0
noise() { # OUT LENGTH-ms EFFECTS...
    local target=$1 length=$2
    shift 2
    fx "$target" noise.wav -- trim "$(sec "$noiseAt")" "$(sec "$length")" "$@"
    noiseAt=$((noiseAt + length + 7))
}

# A sine whose pitch follows a contour, phase-continuous (sox's own sweeps
# restart the phase between segments, which clicks):
# glide OUT SECONDS "t:Hz ..." "t:level ..." VIBRATO-Hz VIBRATO-DEPTH
glide() {
    awk -v rate="$RATE" -v len="$2" -v fpts="$3" -v apts="$4" -v vr="$5" -v vd="$6" '
    function at(t, n, T, V, geometric,   i, u) {
        if (t <= T[1]) return V[1]
        for (i = 2; i <= n; i++) if (t <= T[i]) {
            u = (t - T[i-1]) / (T[i] - T[i-1])
            if (geometric) return exp(log(V[i-1]) + u * (log(V[i]) - log(V[i-1])))
            return V[i-1] + u * (V[i] - V[i-1])
        }
        return V[n]
    }
    BEGIN {
        nf = split(fpts, fp, " "); for (i = 1; i <= nf; i++) { split(fp[i], p, ":"); FT[i] = p[1]; FV[i] = p[2] }
        na = split(apts, ap, " "); for (i = 1; i <= na; i++) { split(ap[i], p, ":"); AT[i] = p[1]; AV[i] = p[2] }
        printf "; Sample Rate %d\n; Channels 1\n", rate
        n = int(len * rate + 0.5); ph = 0; twopi = 6.283185307179586
        for (k = 0; k < n; k++) {
            t = k / rate
            f = at(t, nf, FT, FV, 1) * (1 + vd * sin(twopi * vr * t))
            ph += twopi * f / rate; if (ph > twopi) ph -= twopi
            printf "%.6f %.6f\n", t, 0.8 * at(t, na, AT, AV, 0) * sin(ph)
        }
    }' >"$work/$1.dat"
    sx "$work/$1.dat" "${FLOAT[@]}" "$work/$1"
}

# --- Hands --------------------------------------------------------------------

# One clap: a burst of noise coloured like cupped or flat hands, dying away in
# a few tens of milliseconds. clap OUT CENTRE-Hz DECAY-ms
clap() {
    noise "$1" 120 highpass 250 bandpass "$2" 1.0q fade l 0.001 "$(sec "$3")" "$(sec $(($3 - 2)))" pad 0 0.01
}

# A clapper: the same hands again and again at a steady pace from a start
# time. clapper OUT PERIOD-ms START-ms LEVEL-% LENGTH-ms
clapper() {
    local target=$1 period=$2 start=$3 level=$4 length=$5
    rnd 1800
    local centre=$((800 + R))
    rnd 40
    clap "c_$target" "$centre" $((45 + R))
    fx "$target" "c_$target" -- pad 0 "$(sec $((period - 130)))" repeat $((length / period + 1)) \
        pad "$(sec "$start")" 0 vol "0.$level"
}

# Applause: a hall of people, each clapping at a pace of their own, so the
# claps blur into a roar that swells and dies away.
applause() {
    local tracks=() k
    for k in $(seq 0 31); do
        rnd 140
        local period=$((200 + R))
        rnd 400
        local start=$R
        rnd 55
        clapper "a$k.wav" "$period" "$start" $((40 + R)) 4200
        tracks+=(1 "a$k.wav")
    done
    mixv applause.wav "${tracks[@]}" -- reverb 35 50 60 trim 0 3.8 fade q 0.25 3.8 1.7
    finish Applause.wav applause.wav -1
}

# Clapping: a few people clapping along together, each clap still heard.
clapping() {
    local tracks=() k
    for k in 0 1 2 3; do
        rnd 40
        local period=$((430 + R))
        rnd 90
        clapper "p$k.wav" "$period" "$R" $((70 + k * 7)) 2600
        tracks+=(1 "p$k.wav")
    done
    mixv clapping.wav "${tracks[@]}" -- reverb 15 50 30 trim 0 2.5 fade q 0.01 2.5 0.4
    finish Clapping.wav clapping.wav -1
}

# --- Voices -------------------------------------------------------------------

# A laugher: a run of "ha"s, each a breath of noise and then a buzzing voice
# falling in pitch, shaped by the three resonances of an open "a".
# laugher OUT F0-Hz COUNT VOWEL-ms GAP-ms F1 F2 F3 START-ms
laugher() {
    local target=$1 f0=$2 count=$3 vowel=$4 gap=$5 f1=$6 f2=$7 f3=$8 start=$9
    local parts=() s
    for s in $(seq 1 "$count"); do
        local high=$((f0 * (100 - 3 * s) / 100)) low=$((f0 * (86 - 3 * s) / 100))
        rnd 30
        local v=$((vowel + R - 15))
        noise h.wav 70 fade t 0.01 0.07 0.04 vol 0.35
        gen v.wav synth "$(sec "$v")" sawtooth "$high:$low" fade h 0.02 "$(sec "$v")" 0.05 pad 0.045 0
        mixv "${target}_$s.wav" 1 h.wav 1 v.wav -- pad 0 "$(sec $((gap + s * 6)))" vol "0.$((99 - 5 * s))"
        parts+=("${target}_$s.wav")
    done
    fx "${target}_src.wav" "${parts[@]}" --
    fx "${target}_f1.wav" "${target}_src.wav" -- bandpass "$f1" 110h
    fx "${target}_f2.wav" "${target}_src.wav" -- bandpass "$f2" 140h
    fx "${target}_f3.wav" "${target}_src.wav" -- bandpass "$f3" 200h
    mixv "$target" 1 "${target}_f1.wav" 0.6 "${target}_f2.wav" 0.3 "${target}_f3.wav" -- \
        pad "$(sec "$start")" 0 norm -3
}

# Laughing: a man, two women and a child laughing together.
laughing() {
    laugher man.wav 125 8 115 70 730 1090 2440 0
    laugher woman.wav 230 7 105 60 850 1220 2810 260
    laugher girl.wav 265 9 95 55 900 1300 2900 520
    laugher child.wav 310 6 100 75 1000 1400 3100 380
    mixv laughing.wav 1 man.wav 0.8 woman.wav 0.7 girl.wav 0.6 child.wav -- reverb 20 50 40 trim 0 2.9 \
        fade q 0.01 2.9 0.3
    finish Laughing.wav laughing.wav -1
}

# The wolf whistle: a rising "fweet", then a steeper rise that falls away.
whistle() {
    glide whistle.wav 1.35 "0:1100 0.33:2400 0.42:2450 0.55:1200 0.70:2750 0.76:2750 1.30:850" \
        "0:0 0.05:1 0.37:1 0.44:0 0.55:0 0.58:1 1.12:0.9 1.32:0 1.35:0" 5.5 0.012
    noise breath.wav 1350 bandpass 2200 0.8q vol 0.03
    mixv sexywhistle.wav 1 whistle.wav 1 breath.wav -- fade t 0.02 1.35 0.05
    finish SexyWhistle.wav sexywhistle.wav -10
}

# A snorer: a rattling in-breath (noise chopped by the fluttering palate) and
# a soft out-breath. snorer OUT FLUTTER-Hz RESONANCE-Hz START-ms
snorer() {
    local target=$1 flutter=$2 resonance=$3 start=$4
    gen "${target}_in.wav" synth 1.2 pinknoise synth 1.2 square amod "$flutter" 0 0 40 lowpass 800 \
        bandpass "$resonance" 1.5q fade h 0.45 1.2 0.45
    noise "${target}_out.wav" 750 lowpass -2 1800 lowpass -2 1800 highpass 300 fade h 0.15 0.75 0.5 vol 0.05
    fx "$target" "${target}_in.wav" "${target}_out.wav" -- pad "$(sec "$start")" 0
}

# A group snoring: three sleepers, deep, middling and light, out of step.
snoring() {
    snorer deep.wav 28 260 0
    snorer middle.wav 36 340 850
    snorer light.wav 46 420 1550
    mixv groupsnore.wav 1 deep.wav 0.8 middle.wav 0.6 light.wav -- trim 0 3.0 fade t 0 3.0 0.3
    finish GroupSnore.wav groupsnore.wav -1
}

# The burp: a low, rough voice falling in pitch through a rounded "o".
burp() {
    gen burp_src.wav synth 0.62 sawtooth 88:58 synth 0.62 square amod 23 0 0 55
    noise burp_noise.wav 620 lowpass 900 vol 0.25
    mixv burp_mix.wav 1 burp_src.wav 1 burp_noise.wav --
    fx burp_f1.wav burp_mix.wav -- bandpass 450 120h
    fx burp_f2.wav burp_mix.wav -- bandpass 850 160h
    mixv burp.wav 1 burp_f1.wav 0.5 burp_f2.wav -- lowpass 1500 fade q 0.03 0.62 0.25 pad 0.01 0.05
    finish Burp.wav burp.wav -1
}

# --- Machines and things -----------------------------------------------------

# Calculate: a computer thinking aloud, blips of random pitch in quick step.
calculate() {
    local notes=(523 587 659 784 880 1047 1175 1319 1568 1760 2093) parts=() k
    for k in $(seq 1 15); do
        rnd ${#notes[@]}
        genFine "blip$k.wav" synth 0.055 square "${notes[$R]}" fade t 0.002 0.055 0.004 pad 0 0.025
        parts+=("blip$k.wav")
    done
    fx calculate.wav "${parts[@]}" --
    finish Calculate.wav calculate.wav -12
}

# The countdown tick: short and crisp, the tick of a clock.
tick() {
    noise tick_noise.wav 20 highpass 2500 fade l 0.0005 0.02 0.018
    gen tick_tone.wav synth 0.03 sine 3200 fade l 0.0005 0.03 0.028
    mixv tick.wav 1 tick_noise.wav 0.6 tick_tone.wav -- pad 0.002 0.01
    finish Click01.wav tick.wav -1
}

# Picking a stone: a fuller wooden "tok", lower and longer than the tick.
tock() {
    noise tock_noise.wav 12 bandpass 1800 1q fade l 0.0005 0.012 0.01
    gen tock_low.wav synth 0.07 sine 720 fade l 0.001 0.07 0.068
    gen tock_high.wav synth 0.045 sine 1460 fade l 0.001 0.045 0.043
    mixv tock.wav 0.7 tock_noise.wav 1 tock_low.wav 0.5 tock_high.wav -- pad 0.002 0.02
    finish Click02.wav tock.wav -1
}

# Flying off: a whoosh that sweeps upward and away, with a rising zip in it.
flyingOff() {
    local parts=() k centre=260
    for k in $(seq 0 11); do
        noise "whoosh$k.wav" 320 bandpass "$centre" 0.9q fade h 0.16 0.32 0.16 pad "$(sec $((k * 95)))" 0
        parts+=(1 "whoosh$k.wav")
        centre=$((centre * 13 / 10))
    done
    mixv whoosh.wav "${parts[@]}" --
    gen zip.wav synth 1.1 sine 300:2400 fade h 0.3 1.1 0.5 vol 0.15
    mixv flyinoff.wav 1 whoosh.wav 1 zip.wav -- fade h 0.25 1.37 0.5
    finish FlyinOff.wav flyinoff.wav -2
}

# The ding: a small bell, its partials each dying away at their own pace.
ding() {
    local parts=() spec i=0
    for spec in "440 0.5 2.2" "880 1.0 2.0" "1056 0.55 1.5" "1320 0.4 1.2" "1760 0.45 1.0" \
        "2200 0.25 0.7" "2640 0.2 0.5" "3700 0.12 0.3"; do
        set -- $spec
        gen "partial$i.wav" synth "$3" sine "$1" vol "$2" fade l 0.002 "$3" "$3"
        parts+=(1 "partial$i.wav")
        i=$((i + 1))
    done
    noise strike.wav 8 highpass 3000 fade l 0 0.008 0.007 vol 0.2
    parts+=(1 strike.wav)
    mixv ding.wav "${parts[@]}" --
    finish Ding.wav ding.wav -1
}

applause
clapping
laughing
whistle
snoring
burp
calculate
tick
tock
flyingOff
ding

for f in "$out"/*.wav; do
    printf '%-18s %s s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
