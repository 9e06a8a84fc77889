#!/bin/sh
# Runs a command on a private X screen of the given size and depth, with the
# given scale factor, as a player with such a screen meets the game:
#   on_own_screen.sh 2048x1536x24 2 COMMAND [ARGUMENTS...]
set -u
screen=$1
scale=$2
shift 2
dir=$(mktemp -d)
# Xvfb picks a free display itself and names it once it answers.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
tries=0
while [ ! -s "$dir/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 150 ] || ! kill -0 $server 2>/dev/null; then
    echo "on_own_screen: Xvfb did not start" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$dir/display")
QT_SCALE_FACTOR=$scale
ALSOFT_DRIVERS=null
export DISPLAY QT_SCALE_FACTOR ALSOFT_DRIVERS
unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORM
"$@"
