# Installs the Debian packages the game needs to build, run and test.
# Sourced by ./run and ./test.

KAVRONE_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev
  libopenal-dev libopenal1 libpulse0 libasound2-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xserver-utils
  fonts-liberation fonts-dejavu-core
  desktop-file-utils appstream
)

kavrone_missing_packages() {
  local pkg
  for pkg in "${KAVRONE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

kavrone_install_deps() {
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

# Builds one tree: kavrone_build DIR [extra cmake args...]
kavrone_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
