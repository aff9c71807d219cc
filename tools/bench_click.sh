#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sound button clicked as a person would, timed to the first loud sample at
# the sound card, and beside it the same samples written into an audio stream
# that is already open (the anchor): the floor that the sound server and this
# measurement leave to any program.
#
#   tools/bench_click.sh [build folder] [clicks]     (default: build-ci, 15)
#
# Everything runs on a private Xvfb display and a private PulseAudio server
# whose default sink is a null sink; the game is started with a fresh program
# folder, given "Short Quiz.txt" in its Open dialog, and its first sound
# button ("Clap") is clicked by one xdotool that reads its commands from a
# pipe. The sink's monitor is recorded with parec; a click's figure is the
# time from writing the click to xdotool to the first sample above the
# threshold, minus the wave file's own silent lead-in (found in the file with
# the same threshold). Each click waits for the sound before it to end.
# Needs Xvfb, xdpyinfo, xdotool, pulseaudio and pulseaudio-utils (scripts/deps.sh).
set -euo pipefail

build=${1:-build-ci}
clicks=${2:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

cmake --build "$build" --target Wadeway >/dev/null
game=$here/$build/bin/Wadeway

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# A sound server of our own, reached only through its socket in $scratch.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run PULSE_RUNTIME_PATH=$scratch/pulse
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$scratch/pulse.sock
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
  --load="module-native-protocol-unix socket=$scratch/pulse.sock auth-anonymous=1" \
  >"$scratch/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
  echo "bench_click: PulseAudio did not start:" >&2
  cat "$scratch/pulse.log" >&2
  exit 1
fi
pactl load-module module-null-sink sink_name=null >/dev/null
pactl set-default-sink null

mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/displayfd" >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 10 number <"$scratch/displayfd" || [ -z "$number" ]; then
  echo "bench_click: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$number
if ! xdpyinfo >/dev/null 2>&1; then
  echo "bench_click: display $DISPLAY is not up" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
"$game" >"$scratch/game.log" 2>&1 &
pids+=($!)

# Waits for a window whose title holds $1 and prints its id.
window() {
  local id
  for _ in $(seq 200); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.05
  done
  echo "bench_click: no window \"$1\"" >&2
  cat "$scratch/game.log" >&2
  exit 1
}

dialog=$(window "Open")
sleep 0.3
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$XDG_DATA_HOME/wadeway/Short Quiz.txt"
xdotool key Return
sleep 1

board=$(window "Wadeway")
eval "$(xdotool getwindowgeometry --shell "$board")"
# btnSoundA: left 10755, top 9255, 660 x 600 twips, 15 twips a pixel.
click_x=$((X + (10755 + 330) / 15))
click_y=$((Y + (9255 + 300) / 15))
xdotool mousemove "$click_x" "$click_y"
sleep 0.3
import -window root "$scratch/board.png" 2>/dev/null && cp "$scratch/board.png" /tmp/bench_click-board.png || true

wave=$XDG_DATA_HOME/wadeway/sound\ files/Clapping.wav
python3 - "$clicks" "$wave" <<'EOF'
import os, statistics, subprocess, sys, threading, time, wave, array

clicks = int(sys.argv[1])
wave_path = sys.argv[2]
THRESHOLD = 2000  # of 32767: the first sample this loud is the sound's onset
RATE = 44100


def lead_in(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2
        rate, channels = w.getframerate(), w.getnchannels()
        frames = array.array("h", w.readframes(w.getnframes()))
    for i, v in enumerate(frames):
        if abs(v) > THRESHOLD:
            return (i // channels) / rate, frames, rate, channels
    raise SystemExit("bench_click: the wave file never gets loud")


lead, samples, file_rate, file_channels = lead_in(wave_path)

# The monitor, as mono 16-bit samples; each read is stamped on arrival. The
# time of sample n is start + n / RATE, with `start` the earliest that any
# read allows: a read can come late, never early.
rec = subprocess.Popen(["parec", "-d", "null.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                        "--channels=1", "--latency-msec=2"], stdout=subprocess.PIPE)
lock = threading.Lock()
captured = array.array("h")
start = [None]


def reader():
    fd = rec.stdout.fileno()
    pending = b""
    while True:
        data = os.read(fd, 4096)
        now = time.monotonic()
        if not data:
            return
        pending += data
        whole = len(pending) // 2 * 2
        with lock:
            captured.frombytes(pending[:whole])
            t = now - len(captured) / RATE
            if start[0] is None or t < start[0]:
                start[0] = t
        pending = pending[whole:]


threading.Thread(target=reader, daemon=True).start()
time.sleep(0.5)


def onset_after(t0, limit=2.0):
    """Seconds from t0 to the first loud sample captured after it."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        time.sleep(0.005)
        with lock:
            first = max(0, int((t0 - start[0]) * RATE))
            for i in range(first, len(captured)):
                if abs(captured[i]) > THRESHOLD:
                    return start[0] + i / RATE - t0
    return None


def quiet_for(seconds, limit=10.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        time.sleep(0.05)
        with lock:
            tail = captured[-int(seconds * RATE):]
        if len(tail) and max(abs(v) for v in tail) <= THRESHOLD // 4:
            return
    raise SystemExit("bench_click: the sink never fell quiet")


length = len(samples) / file_channels / file_rate


def series(trigger, n):
    out = []
    t0 = 0.0
    for _ in range(n):
        # A sound may fall quiet for a moment before its end (between two
        # claps): the next trigger waits for the whole of it.
        time.sleep(max(0.0, t0 + length + 0.1 - time.monotonic()))
        quiet_for(0.2)
        t0 = time.monotonic()
        trigger()
        late = onset_after(t0)
        if late is None:
            raise SystemExit("bench_click: no sound came")
        out.append((late - lead) * 1000)
    return out


# One xdotool for the whole run, reading its commands as they come, as a
# person's mouse is there before the click: a new xdotool for each click
# would time the start of a process.
xdo = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE)


def click():
    xdo.stdin.write(b"click 1\n")
    xdo.stdin.flush()


# The anchor: the same samples written into a stream that is open already.
pcm = array.array("h", samples).tobytes()
cat = subprocess.Popen(["pacat", "--raw", "--format=s16le", f"--rate={file_rate}",
                        f"--channels={file_channels}", "--latency-msec=20"], stdin=subprocess.PIPE)
# A first write of silence, so that every timed write finds the stream as
# the game's clicks find theirs: started, then run dry.
cat.stdin.write(bytes(file_rate * file_channels * 2 // 5))
cat.stdin.flush()
time.sleep(0.5)


def anchor():
    cat.stdin.write(pcm)
    cat.stdin.flush()


game = series(click, clicks)
ref = series(anchor, clicks)
cat.stdin.close()
cat.wait()
xdo.stdin.close()
xdo.wait()
rec.kill()

print(f"lead-in of {os.path.basename(wave_path)}: {lead * 1000:.1f} ms (taken off every figure)")
print(f"{'click':<6} {'game ms':>9} {'anchor ms':>10}")
for i, (g, a) in enumerate(zip(game, ref), 1):
    print(f"{i:<6} {g:9.1f} {a:10.1f}")
print(f"game:   median {statistics.median(game):.1f} ms, worst {max(game):.1f} ms")
print(f"anchor: median {statistics.median(ref):.1f} ms, worst {max(ref):.1f} ms "
      f"(an open stream fed the same samples)")
print(f"game - anchor: median {statistics.median(game) - statistics.median(ref):.1f} ms")
EOF
