#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a turn of the game with the Orca screen reader listening, on a private
# Xvfb display with its own D-Bus session and accessibility bus, and prints
# what Orca spoke (from its debug log; speech itself goes to speech-dispatcher).
#   tools/orca_check.sh [build folder] [folder for the logs and screenshots]
# Needs `scripts/deps.sh a11y` and a desktop build (build-ci by default).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-ci}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
display=:$((70 + RANDOM % 20))

home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state
mkdir -p "$home/Documents/Wadeway"
cp "$here/data/Short Quiz.txt" "$home/Documents/Wadeway/"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
openbox >/dev/null 2>&1 &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
orca --replace --debug-file="$out/orca.debug" >"$out/orca.out" 2>&1 &
sleep 4

"$build/bin/wadeway" >"$out/wadeway.out" 2>&1 &
# The Open dialog comes up: the sample file by its name.
sleep 4
xdotool type --delay 30 "Short Quiz.txt"
xdotool key Return
sleep 4
win=$(xdotool search --name '^Wadeway' | head -1)
xdotool windowactivate --sync "$win" 2>/dev/null || true
# The main window comes up with the focus on Start; the play goes on by the
# keyboard, and a stone is clicked where the window lays it out: in twips, 15
# to a pixel, from the client area under the menu bar.
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
menu=20
click() { xdotool mousemove $((wx + $1 / 15)) $((wy + menu + $2 / 15)) click 1; }
mark() { echo "$(date +%T.%N) - STEP: $1" >>"$out/steps.txt"; }

mark Start; xdotool key space; sleep 16
import -window root "$out/after-start.png"
mark "Get Answer"; xdotool key space; sleep 3
mark Right; xdotool key shift+Tab; sleep 1; xdotool key space; sleep 4
mark "a stone"; click $((1170 + 967)) $((585 + 967)); sleep 3
mark "time-up"; sleep 22
import -window root "$out/after-time-up.png"

# What Orca spoke, between the steps taken, in the order of time.
{ cat "$out/steps.txt"; grep -h "SPEECH OUTPUT" "$out/orca.debug" || true; } | sort >"$out/spoken.txt"
cat "$out/spoken.txt"
echo "logs in $out" >&2
