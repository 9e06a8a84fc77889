#!/bin/sh
# Runs a window test on an X display of its own: the one CTest gave it from
# ./test's pool of private servers (the "display" resource), or, run by hand
# without that pool, a private server started for it alone. Two tests never
# share a display, so they can run side by side. They run at a lower priority
# than the screen reader's tests, whose every step is a round of several
# processes answering one another: on a machine full of window tests those
# rounds would otherwise wait for a processor at each turn.
#   on_display.sh COMMAND [ARGUMENTS...]
set -u
case " $* " in
  # Listing the cases needs no display.
  *" --gtest_list_tests "*) exec "$@" ;;
esac
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
  # "id:101,slots:1": the display number is the id.
  id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  DISPLAY=:${id%%,*}
  export DISPLAY
  exec nice -n 10 "$@"
fi
exec nice -n 10 "$(dirname "$0")/../board/on_own_screen.sh" 1024x768x24 1 "$@"
