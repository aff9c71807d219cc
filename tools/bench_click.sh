#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sound button clicked as a person would, timed to the first loud sample at
# the sound card, and beside it the same samples written into an audio stream
# that is already open (the anchor): the floor that the sound server and this
# measurement leave to any program.
#
#   tools/bench_click.sh [build folder] [clicks]     (default: build-ci, 15)
#
# Everything runs in a private session (tools/bench_session.sh): an Xvfb
# display, a PulseAudio server whose default sink is a null sink, and a fresh
# home; the game is started there, given "Short Quiz.txt" from the question
# folder it made in the documents folder, and its first sound button ("Clap")
# is clicked by one xdotool that reads its commands from a pipe. The sink's
# monitor is recorded with parec; a click's figure is the time from writing
# the click to xdotool to the first sample above the threshold, minus the
# wave file's own silent lead-in (found in the file with the same threshold).
# Clicks and anchors take turns, and each waits for the sound before it to
# end. Needs Xvfb, xdpyinfo, xdotool, pulseaudio and pulseaudio-utils
# (scripts/deps.sh bench), and the build's wadeway.
set -euo pipefail

build=${1:-build-ci}
clicks=${2:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

game=$build/bin/wadeway
if [ ! -x "$game" ]; then
  echo "bench_click: $game is not built (cmake --build $build --target wadeway)" >&2
  exit 1
fi

. tools/bench_session.sh
session_begin bench_click
session_sound
session_display
session_home "$session_scratch/home"
scratch=$session_scratch
"$game" >"$scratch/game.log" 2>&1 &
session_pids+=($!)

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
xdotool type --delay 5 "$XDG_DOCUMENTS_DIR/Wadeway/Short Quiz.txt"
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

# The sound as installed: the game reads it from its defaults, here the
# source tree's data folder.
wave="$here/data/sound files/Clapping.wav"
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


last = [0.0]


def once(trigger):
    # A sound may fall quiet for a moment before its end (between two
    # claps): the next trigger waits for the whole of it.
    time.sleep(max(0.0, last[0] + length + 0.1 - time.monotonic()))
    quiet_for(0.2)
    last[0] = time.monotonic()
    trigger()
    late = onset_after(last[0])
    if late is None:
        raise SystemExit("bench_click: no sound came")
    return (late - lead) * 1000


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


# Click and anchor take turns, so that a busy moment of the machine falls
# on both alike.
game, ref = [], []
for _ in range(clicks):
    game.append(once(click))
    ref.append(once(anchor))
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
# Less the lead-in, an open stream can come out a hair early by the
# monitor's stamps: the ratio is read from the trigger to the first loud
# sample, the lead-in included on both sides.
g, a = statistics.median(game) + lead * 1000, statistics.median(ref) + lead * 1000
print(f"figure click to the first loud sample {g:.1f} ms, anchor {a:.1f} ms, ratio {g / a:.2f}x "
      f"(the lead-in of {lead * 1000:.1f} ms included in both)")
EOF
