# Installs the Debian packages the game needs to build and run, and those its
# tests need. Sourced by ./run (the game's alone) and ./test (all).

KAVRONE_GAME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev libxcb-shape0-dev
  libopenal-dev libopenal1 libpulse0 libasound2-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
)
KAVRONE_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xserver-utils libx11-6 libxtst6
  desktop-file-utils appstream
  at-spi2-core python3-pyatspi dbus-daemon
  orca openbox libglib2.0-bin gsettings-desktop-schemas
)
KAVRONE_PACKAGES=("${KAVRONE_GAME_PACKAGES[@]}")

kavrone_missing_packages() {
  local pkg
  for pkg in "${KAVRONE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

# kavrone_install_deps [game|all]: the game's packages, or (the default) the
# tests' too.
kavrone_install_deps() {
  KAVRONE_PACKAGES=("${KAVRONE_GAME_PACKAGES[@]}")
  [[ ${1:-all} == game ]] || KAVRONE_PACKAGES+=("${KAVRONE_TEST_PACKAGES[@]}")
  local missing
  mapfile -t missing < <(kavrone_missing_packages)
  ((${#missing[@]})) || return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and this user can neither run apt-get nor sudo: ${missing[*]}" >&2
      echo "       install them as root: apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || { echo "error: apt-get update failed" >&2; return 1; }
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || { echo "error: could not install: ${missing[*]}" >&2; return 1; }
}

# Configures a tree with Ninja, which starts every file as soon as what it
# reads is there; a tree made by another generator is made afresh.
kavrone_configure() {
  local dir=$1; shift
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Builds one tree with its tests and benchmarks: kavrone_build DIR [extra cmake args...]
kavrone_build() {
  local dir=$1; shift
  kavrone_configure "$dir" -DKAVRONE_TESTS=ON "$@"
  cmake --build "$dir" -j"$(nproc)"
}

# Builds the game alone, and only what it needs: kavrone_build_game DIR
kavrone_build_game() {
  local dir=$1; shift
  kavrone_configure "$dir" -DKAVRONE_TESTS=OFF "$@"
  cmake --build "$dir" -j"$(nproc)" --target kavrone
}
