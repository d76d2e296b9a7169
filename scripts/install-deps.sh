#!/bin/sh
# Installs the Debian packages the build and the tests need, only those that are absent.
# On a system without apt-get it names the packages and stops.
set -eu

PACKAGES="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libpng-dev libgif-dev libsdl2-dev libcli11-dev libx11-dev xvfb xdotool xauth openbox x11-utils \
clang libclang-rt-dev emscripten chromium nodejs"
# npm comes with some builds of nodejs; Debian's own nodejs needs the npm package beside it.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES="$PACKAGES npm"
fi

install_packages() {
  missing=""
  for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $pkg"
    fi
  done 2>/dev/null || true

  if command -v dpkg-query >/dev/null 2>&1 && [ -z "$missing" ]; then
    return 0
  fi

  if ! command -v apt-get >/dev/null 2>&1; then
    echo "This build needs these packages (Debian names):" >&2
    echo "  $PACKAGES" >&2
    echo "apt-get was not found: install them with your system's package manager and run make again." >&2
    exit 1
  fi

  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "Missing packages:$missing" >&2
    echo "Not root and sudo is not available: install them as root and run make again." >&2
    exit 1
  fi

  echo "Installing missing packages:$missing"
  export DEBIAN_FRONTEND=noninteractive
  log="$(mktemp)"
  # shellcheck disable=SC2086
  if ! { $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages failed (see above)." >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

# The browser tests' npm packages, as the lock file pins them, installed again when the lock
# file changed.
install_npm_packages() {
  dir="$(dirname "$0")/../tests/hosts/browser"
  stamp="$dir/node_modules/.package-lock.json"
  if [ -f "$stamp" ] && [ "$stamp" -nt "$dir/package-lock.json" ]; then
    return 0
  fi
  echo "Installing the browser tests' npm packages (tests/hosts/browser/package-lock.json)"
  log="$(mktemp)"
  if ! (cd "$dir" && npm ci --no-audit --no-fund) >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the npm packages failed (see above)." >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

install_packages
install_npm_packages
