#!/usr/bin/env bash
# The golden corpus (tests/golden/).
#   scripts/golden.sh           builds and compares every case with its expected files
#   scripts/golden.sh --update  builds and writes the expected files anew from this build;
#                               the commit that changes them says which behaviour changed and why
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--update" ]; then
  ORV_GOLDEN_UPDATE=1 ./build/tests/test_golden --gtest_filter='GoldenOutputs.*'
  git status --short tests/golden/expected
else
  ./build/tests/test_golden --gtest_filter='GoldenOutputs.*'
fi
