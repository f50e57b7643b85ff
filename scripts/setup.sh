#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and configures and
# builds the tree into build/. Safe to run again: it does nothing that is already done.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"

packages=(
  git g++ clang clang-format libclang-rt-14-dev lld cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev libqt6multimedia6 libgl-dev libsecret-1-dev
  libjsoncpp-dev libeasyloggingpp-dev libcjson-dev libssl-dev libcurl4-openssl-dev
  zlib1g-dev libminizip-dev libsqlite3-dev libasio-dev libcpp-httplib-dev
  libqrencode-dev libopencc-dev opencc libzxing-dev
  qt6-translations-l10n fonts-noto-cjk fonts-liberation2 ca-certificates openssl
  xvfb openbox xdotool x11-utils imagemagick
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ccache keys on paths relative to the checkout, so a fresh clone (as CI makes) reuses the objects
# an earlier build of the same sources left in the cache.
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${PXR9_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build "$build_dir" --parallel "${PXR9_JOBS:-$(nproc)}"
