#!/usr/bin/env bash
# Plays level 1 with the autopilot in a window (Xvfb) under SDL's file-writing audio driver, once
# with sound on and once with the "Sound" setting 0, and prints sox's loudness of the audio the game
# wrote: the whole file and the two seconds before and after the win. The audio runs on the wall clock and the frames on a fixed step, so the win's place in the
# file is taken from a headless run of the same level (the moment it is won, in game time) scaled by
# the file's length; the frame rate under Xvfb is steady enough for that. Needs sox and python3.
#   tools/sound-check.sh [frames]     (default 2400: the win near game second 27, then the card)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${HEADCOUNT:-$root/build/release/src/app/headcount}
frames=${1:-2400}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v sox >/dev/null || { echo "sound-check: sox is not installed (apt-get install sox)" >&2; exit 2; }
[ -x "$exe" ] || "$root/tools/setup.sh" release --target headcount

play() {  # play NAME: writes $work/NAME.raw
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --level 1 --bot --frames "$frames" --size 640x360 \
    --data-dir "$work/$1" --json --quiet 2>/dev/null | tail -n 1 | python3 -c \
    'import json,sys; d=json.load(sys.stdin); print("  run: %s after %.1f game seconds" % (d["result"], d["gameSeconds"]))'
}
win=$("$exe" --headless --level 1 --bot --until-end --data-dir "$work/headless" --json --quiet 2>/dev/null | tail -n 1 |
  python3 -c 'import json,sys; print(json.load(sys.stdin)["gameSeconds"])')
rms() { sox -t raw -r 44100 -e floating-point -b 32 -c 1 "$@" -n "${trim[@]}" stats 2>&1 | awk '/RMS lev dB/ {print $4}'; }
measure() {  # measure NAME
  local file="$work/$1.raw" length at
  length=$(sox -t raw -r 44100 -e floating-point -b 32 -c 1 "$file" -n stat 2>&1 | awk '/Length/ {print $3}')
  at=$(python3 -c "print(round($win / ($frames / 60.0) * $length, 2))")
  trim=(); local whole; whole=$(rms "$file")
  trim=(trim "$at" 2); local after; after=$(rms "$file")
  trim=(trim "$(python3 -c "print(max(0, $at - 2))")" 2); local before; before=$(rms "$file")
  echo "  $1: RMS $whole dB over the whole run ($length s of audio); the 2 s before the win $before dB, the 2 s after it (from $at s) $after dB"
}

echo "sound on:"
play on
measure on
echo "sound off (\"Sound\" = 0):"
"$exe" --headless --frames 1 --data-dir "$work/off" --quiet >/dev/null
python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute("update prefs set value=0 where key=\"Sound\""); c.commit()' \
  "$work/off/prefs.sqlite"
play off
measure off
