#!/usr/bin/env bash
# check_library_path.sh GAME BUILD_DIR PLANTED_LIBRARY
#
# The built and the installed game carry no library search path of their own
# (or only absolute directories), and neither loads a libxcb.so.1 planted in
# the directory it is started from, beside it, or in ../lib.
set -u
game=$1 build=$2 planted=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work=$(mktemp -d /tmp/kavrone-libpath.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Every RPATH or RUNPATH entry must be an absolute directory: no empty entry
# (the current directory), no relative one, no $ORIGIN.
check_search_path() {
  local binary=$1 line entries entry
  while IFS= read -r line; do
    entries=${line#*[}
    entries=${entries%]*}
    echo "  $binary: $line"
    # A trailing empty entry counts too.
    IFS=: read -r -a list <<<"$entries:"
    for entry in $(printf '%s\n' "${list[@]}" | sort -u | sed 's/^$/(empty)/'); do
      [[ $entry == /* && $entry != *'$'* ]] || fail "$binary searches '$entry' for libraries"
    done
  done < <(readelf -d "$binary" | grep -E '\((RPATH|RUNPATH)\)')
}

# Started without a display from a directory holding the planted library:
# the game must get as far as saying it needs a display.
check_run_from() {
  local binary=$1 dir=$2 out status
  [[ -x $binary && -d $dir ]] || { fail "cannot start $binary in $dir"; return; }
  out=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH \
        -u LD_PRELOAD "$binary" 2>&1)
  status=$?
  if [[ $status -ne 1 || $out != *"no display"* || $out == *planted* ]]; then
    fail "$binary started in $dir: exit $status, said: $out"
  fi
}

echo "built: $game"
check_search_path "$game"
mkdir -p "$work/start"
cp "$planted" "$work/start/libxcb.so.1"
check_run_from "$game" "$work/start"

echo "installed into $work/prefix"
if cmake --install "$build" --prefix "$work/prefix" --component game >"$work/install.log" 2>&1; then
  installed=$work/prefix/bin/$(basename "$game")
  check_search_path "$installed"
  # Beside the binary and in ../lib, where $ORIGIN entries would look.
  mkdir -p "$work/prefix/lib"
  cp "$planted" "$work/prefix/bin/libxcb.so.1"
  cp "$planted" "$work/prefix/lib/libxcb.so.1"
  check_run_from "$installed" "$work/start"
  check_run_from "$installed" "$work/prefix/bin"
else
  fail "could not install: $(cat "$work/install.log")"
fi

# The planted library itself would be noticed if it were loaded.
if out=$(cd "$work/start" && env LD_PRELOAD="$work/start/libxcb.so.1" true 2>&1); [[ $out != *planted* ]]; then
  fail "the planted library does not announce itself when loaded: $out"
fi
exit $failed
