#!/usr/bin/env bash
# Starts the game in a window, or headless with the robot player when this
# machine has no display.
set -euo pipefail
bin="$1"; shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, playing the first location headless with the robot player (--headless --autoplay --levels 10)"
  exec "$bin" --headless --autoplay --levels 10 "$@"
fi
exec "$bin" "$@"
