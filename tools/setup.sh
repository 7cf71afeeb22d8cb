#!/usr/bin/env bash
# Installs everything the three builds and the Wine test bench need on a Debian 12 machine (run as root).
# Idempotent: each step checks what is already there, so a second run takes seconds.
set -euo pipefail

DEPS_ROOT=${QV_DEPS_ROOT:-/opt/qvdeps}
PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev file dpkg-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  wine64 fonts-wine xvfb xauth libgl1-mesa-dri libgl1 libglx-mesa0 xdotool imagemagick
  locales fonts-ipafont-gothic fonts-ipafont-mincho
  googletest libvorbis-dev libogg-dev
)

log() { echo "[setup] $*"; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Japanese locale, so Wine's ANSI code page is 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  log "generating ja_JP.UTF-8"
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# Ogg Vorbis for both MinGW targets, from Debian's source packages.
need_vorbis=0
for t in x86_64-w64-mingw32 i686-w64-mingw32; do
  [ -f "$DEPS_ROOT/$t/lib/libvorbisfile.a" ] || need_vorbis=1
done
if [ $need_vorbis = 1 ]; then
  src="$DEPS_ROOT/src"
  mkdir -p "$src"
  if ! ls "$src"/libogg_*.orig.tar.* >/dev/null 2>&1 || ! ls "$src"/libvorbis_*.orig.tar.* >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/qv-deb-src.sources
    if [ ! -f "$list" ]; then
      log "enabling Debian source packages"
      sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
    fi
    apt-get update -qq
    (cd "$src" && apt-get source --download-only -qq libogg libvorbis >/dev/null)
  fi
  for t in x86_64-w64-mingw32 i686-w64-mingw32; do
    [ -f "$DEPS_ROOT/$t/lib/libvorbisfile.a" ] && continue
    log "cross-building libogg and libvorbis for $t"
    work=$(mktemp -d)
    tc="$work/toolchain.cmake"
    cat > "$tc" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${t%%-*})
set(CMAKE_C_COMPILER $t-gcc)
set(CMAKE_CXX_COMPILER $t-g++)
set(CMAKE_RC_COMPILER $t-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$t)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TC
    tar -xf "$(ls "$src"/libogg_*.orig.tar.* | head -n1)" -C "$work"
    tar -xf "$(ls "$src"/libvorbis_*.orig.tar.* | head -n1)" -C "$work"
    flags="-O2 -msse2 -mfpmath=sse -ffp-contract=off"
    cmake -S "$work"/libogg-* -B "$work/ogg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF \
      -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$DEPS_ROOT/$t" >/dev/null
    cmake --build "$work/ogg-build" --target install >/dev/null
    cmake -S "$work"/libvorbis-* -B "$work/vorbis-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
      -DOGG_INCLUDE_DIR="$DEPS_ROOT/$t/include" -DOGG_LIBRARY="$DEPS_ROOT/$t/lib/libogg.a" \
      -DCMAKE_INSTALL_PREFIX="$DEPS_ROOT/$t" >/dev/null
    cmake --build "$work/vorbis-build" --target install >/dev/null
    rm -rf "$work"
  done
fi
log "ready"
