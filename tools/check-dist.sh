#!/usr/bin/env bash
# Checks the shipped files: each build's machine type, and that entry points bound by name keep their
# plain names in the 32-bit build.
set -uo pipefail
cd "$(dirname "$0")/.."
fail=0
check_type() {  # file, expected text of `file`
  if ! file -b "$1" | grep -q "$2"; then
    echo "FAIL: $1 is not $2: $(file -b "$1")"
    fail=1
  fi
}
check_exports() {  # library, names...
  local lib=$1
  shift
  local table
  table=$(i686-w64-mingw32-objdump -p "$lib" | sed -n '/Ordinal\/Name Pointer/,/^$/p')
  for name in "$@"; do
    if ! grep -qE "\] $name\$" <<<"$table"; then
      echo "FAIL: $lib does not export $name under its plain name"
      fail=1
    fi
  done
}
check_type dist/win32/QvSystem.exe "PE32 executable.*Intel 80386"
check_type dist/win64/QvSystem.exe "PE32+ executable.*x86-64"
for lib in QvGServer QvSockC QvGMCD QvRes; do
  check_type dist/win32/$lib.dll "PE32 executable (DLL).*Intel 80386"
  check_type dist/win64/$lib.dll "PE32+ executable (DLL).*x86-64"
done
for build in win32 win64; do
  for bank in comm se bgm stgif0 gs go stgsel ed gal il evs stgd0 stgi0 gm0 gm1 evg stgboss frd tit tut demo; do
    [ -s dist/$build/plugins/Korvamo/GameData/$bank.nbn ] || { echo "FAIL: dist/$build lacks GameData/$bank.nbn"; fail=1; }
  done
done
check_type dist/win32/plugins/Korvamo/Korvamo.qvd "PE32 executable (DLL).*Intel 80386"
check_type dist/win64/plugins/Korvamo/Korvamo.qvd "PE32+ executable (DLL).*x86-64"
check_exports dist/win32/plugins/Korvamo/Korvamo.qvd DLL_Init DLL_FrameMove DLL_Render DLL_Release \
  DLL_EX_MessageProc DLL_EX_ChangeDevice DLL_EX_ScreenShot
check_exports build/win32/tests/testmod_full.qvd DLL_Init DLL_FrameMove DLL_Render DLL_Release DLL_Destroy
check_type dist/win32/QvLogo.dll "PE32 executable.*Intel 80386"
check_exports dist/win32/QvLogo.dll DLL_Init DLL_FrameMove DLL_Render DLL_Release
check_type dist/win32/QvIptCfg.dll "PE32 executable (DLL).*Intel 80386"
check_type dist/win64/QvIptCfg.dll "PE32+ executable (DLL).*x86-64"
check_exports dist/win32/QvIptCfg.dll DLL_Run
[ $fail = 0 ] && echo "shipped files: 1 passed, 0 failed" || echo "shipped files: 0 passed, 1 failed"
exit $fail
