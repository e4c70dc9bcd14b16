#!/usr/bin/env bash
# Renders the game and writes a PNG, with or without a display: without one it runs under Xvfb with
# Mesa's software renderer (llvmpipe).
#   tools/screenshot.sh [FILE.png] [extra headcount options...]
# Defaults: docs/screenshot.png, 90 frames at 1280x720. HEADCOUNT=path/to/headcount overrides the
# binary (default: the release build, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshot.png}
shift || true
exe=${HEADCOUNT:-$root/build/release/src/app/headcount}
if [ ! -x "$exe" ]; then
  "$root/tools/setup.sh" release --target headcount
fi
args=(--screenshot "$out" --frames 90 --size 1280x720 --quiet "$@")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${HC_FORCE_XVFB:-}" ]; then
  exec "$exe" "${args[@]}"
fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1280x720x24" "$exe" "${args[@]}"
