#!/bin/sh
# screen_colours.sh refuses|opens GAME, run on a private X screen of its own
# (on_own_screen.sh): on a screen of 256 colours the game says so in one
# line and ends at once with status 1, drawing nothing; on one of thousands
# of colours it opens its window and says nothing of colours.
set -u
want=$1
game=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
case $want in
  refuses)
    timeout 30 "$game" >"$out" 2>&1
    status=$?
    lines=$(grep -c '' "$out")
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q 'too few colours' "$out"; then
      echo "FAIL: exit $status, $lines lines:"
      cat "$out"
      exit 1
    fi
    ;;
  opens)
    "$game" >"$out" 2>&1 &
    pid=$!
    if ! timeout 30 xdotool search --sync --onlyvisible --name 'nezlob se' >/dev/null; then
      echo "FAIL: no window"
      kill "$pid" 2>/dev/null
      cat "$out"
      exit 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
    if grep -q 'colours' "$out"; then
      echo "FAIL: said:"
      cat "$out"
      exit 1
    fi
    ;;
esac
cat "$out"
echo "PASS: $want"
