#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private session for the desktop benchmarks, so that neither the user's
# display and sound nor another run's are touched or counted:
#   session_display   an Xvfb display of its own at 1024 x 768 (DISPLAY, xcb)
#   session_sound     a PulseAudio server of its own whose default sink is a
#                     null sink named "null" (PULSE_SERVER)
#   session_home      a fresh home with every XDG folder below it, as on a
#                     machine where the suite never ran
# Sourced by tools/bench_*.sh after `session_begin NAME`; each ends with the
# script. Run as a command it gives one program such a session:
#   tools/bench_session.sh [--display] [--sound] [--home] -- program [arguments...]
# Needs Xvfb and xdpyinfo (x11-utils), pulseaudio and pulseaudio-utils.

session_pids=()
session_scratch=
session_name=bench

# session_begin NAME: a scratch folder, removed with everything started here
# when the script ends.
session_begin() {
  session_name=$1
  session_scratch=$(mktemp -d)
  trap session_end EXIT
}

session_end() {
  local pid
  for pid in "${session_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -z "$session_scratch" ] || rm -rf "$session_scratch"
}

session_fail() {
  echo "$session_name: $1" >&2
  [ -z "${2:-}" ] || cat "$2" >&2
  exit 1
}

session_display() {
  # Xvfb picks a free number and writes it once it accepts connections.
  mkfifo "$session_scratch/displayfd"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session_scratch/displayfd" \
    >"$session_scratch/xvfb.log" 2>&1 &
  session_pids+=($!)
  local number
  if ! read -r -t 10 number <"$session_scratch/displayfd" || [ -z "$number" ]; then
    session_fail "Xvfb did not start:" "$session_scratch/xvfb.log"
  fi
  export DISPLAY=:$number
  xdpyinfo >/dev/null 2>&1 || session_fail "display $DISPLAY is not up"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

session_sound() {
  # Reached only through its socket in the scratch folder.
  local run=$session_scratch/pulse-run
  mkdir -p "$run/home" "$run/runtime" "$run/pulse"
  chmod 700 "$run/runtime"
  export PULSE_SERVER=unix:$run/pulse.sock
  HOME=$run/home XDG_RUNTIME_DIR=$run/runtime PULSE_RUNTIME_PATH=$run/pulse \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --load="module-native-protocol-unix socket=$run/pulse.sock auth-anonymous=1" \
    >"$session_scratch/pulse.log" 2>&1 &
  session_pids+=($!)
  local _
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
  done
  pactl info >/dev/null 2>&1 || session_fail "PulseAudio did not start:" "$session_scratch/pulse.log"
  pactl load-module module-null-sink sink_name=null >/dev/null
  pactl set-default-sink null
}

# session_home FOLDER: FOLDER as a home where nothing of the suite is kept
# yet: settings, data, state, cache and documents all below it.
session_home() {
  local home=$1
  mkdir -p "$home"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_DOCUMENTS_DIR=$home/Documents
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  session_begin bench_session
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
      --display) session_display ;;
      --sound) session_sound ;;
      --home) session_home "$session_scratch/home" ;;
      *)
        echo "usage: $0 [--display] [--sound] [--home] -- program [arguments...]" >&2
        exit 2
        ;;
    esac
    shift
  done
  [ $# -gt 1 ] || { echo "usage: $0 [--display] [--sound] [--home] -- program [arguments...]" >&2; exit 2; }
  shift
  "$@"
fi
