#!/usr/bin/env bash
# Sets everything up, builds the three builds and runs every test: native (sanitizers), win64 (under Wine),
# and the checks of the shipped 32- and 64-bit files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

# Warnings in the project's own code fail the build; each build goes on past its first failure, so that
# all of them show at once.
for preset in native win64 win32; do
  echo "== build $preset"
  cmake --preset "$preset" -DQV_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -- -k 0
done

status=0
# The native tests (and fuzz targets) are independent of each other; each Windows test needs a Wine bench
# (display, focus, prefix) to itself, and runs side by side with as many others as there are benches.
echo "== test native"
ctest --preset native -j "$(nproc)" || status=1
echo "== test win64"
ctest --preset win64 -j "$(nproc)" || status=1
echo "== check shipped files"
bash tools/check-dist.sh || status=1
exit $status
