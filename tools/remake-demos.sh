#!/usr/bin/env bash
# Remakes the title's demonstrations and the demos' golden hashes after a change of the game's behaviour:
# steers the three recordings anew through the first stage (tests/module/DemoRecorder.cpp) into
# tools/sampledata/DemoRecordings.inc, writes the sample data with them, and rewrites
# tests/module/golden/demoN.hashes. Needs a configured win64 build (cmake --preset win64).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/win64/demo-bench
cmake --build --preset win64 -j4 --target demo_recorder module_gamemain_test
tools/wine-bench start "$bench" >/dev/null
trap 'tools/wine-bench stop "$bench"' EXIT
# The program runs in a folder of Wine's choosing: it is given the file's full path.
QV_BENCH_DIR=$bench tools/wine-run build/win64/tests/demo_recorder.exe "$PWD/tools/sampledata/DemoRecordings.inc"
cmake --build --preset win64 -j4 --target sampledata
QV_UPDATE_GOLDEN=1 QV_BENCH_DIR=$bench QV_RUN_TIMEOUT=600 tools/wine-run build/win64/tests/module_gamemain_test.exe \
  --gtest_filter='*MatchTheirGoldenFiles'
