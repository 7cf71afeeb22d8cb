#!/usr/bin/env bash
# Sets everything up, builds the 64-bit deliverables and the sample data (not the test programs) and runs
# QvSystem under Wine: on the user's display when there is one, otherwise on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target deliverables
dist=$PWD/dist/win64
export WINEPREFIX=${WINEPREFIX:-$PWD/build/run-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$PWD/build/asound-null.conf"
# Without a sound card DirectSound needs ALSA's null device.
[ -e /proc/asound/cards ] && grep -q '[0-9]' /proc/asound/cards || export ALSA_CONFIG_PATH=$PWD/build/asound-null.conf
xvfb=
desktop=()
if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=tools/virtual-display.sh
  . tools/virtual-display.sh
  start_virtual_display "$PWD/build/xvfb.log"
  xvfb=$virtual_display_pid
  export DISPLAY=$virtual_display
  echo "No display: running on the virtual display $DISPLAY (look with: DISPLAY=$DISPLAY import -window root shot.png;"
  echo "click and type with: DISPLAY=$DISPLAY xdotool mousemove X Y click 1, DISPLAY=$DISPLAY xdotool type TEXT)"
  # There is no window manager: the host runs in a Wine desktop of the display's size, which draws the
  # title bars, closes windows at once and can switch to 640 x 480 for the game's full screen.
  desktop=(explorer /desktop=QvSystem,1024x768)
fi
bash tools/wine-prefix
# Ctrl+C or a closed terminal ends this prefix's Wine processes and the display too.
trap '/usr/lib/wine/wineserver -k 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; exit 130' INT TERM HUP
cd "$dist"
set +e
# Without a MIDI sequencer ALSA reports one missing ("Unknown SEQ default") whenever Wine's sound driver
# starts, whatever the configuration names; its lines are left out of the terminal.
/usr/lib/wine/wine64 "${desktop[@]}" ./QvSystem.exe 2> >(grep --line-buffered -v '^ALSA lib ' >&2)
rc=$?
# The desktop returns at once; the host's run ends when its last window has closed.
/usr/lib/wine/wineserver -w
[ -n "$xvfb" ] && kill "$xvfb"
exit $rc
