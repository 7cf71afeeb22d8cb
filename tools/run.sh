#!/usr/bin/env bash
# Sets everything up, builds the 64-bit deliverables and runs QvSystem under Wine: on the user's display
# when there is one, otherwise on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64
dist=$PWD/dist/win64
export WINEPREFIX=${WINEPREFIX:-$PWD/build/run-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$PWD/build/asound-null.conf"
# Without a sound card DirectSound needs ALSA's null device.
[ -e /proc/asound/cards ] && grep -q '[0-9]' /proc/asound/cards || export ALSA_CONFIG_PATH=$PWD/build/asound-null.conf
xvfb=
if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "No display: running on the virtual display :$n (look with: DISPLAY=:$n import -window root shot.png)"
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
  xvfb=$!
  export DISPLAY=":$n"
  sleep 1
fi
cd "$dist"
set +e
/usr/lib/wine/wine64 ./QvSystem.exe
rc=$?
/usr/lib/wine/wineserver -k 2>/dev/null
[ -n "$xvfb" ] && kill "$xvfb"
exit $rc
