#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest; ends with ctest's summary.
# Extra arguments go to ctest (for example: -R CString).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
"$top/scripts/setup.sh"
"$top/scripts/check-format.sh"
"$top/scripts/fuzz.sh"
cd "$build_dir"
jobs=$(nproc)
ctest --output-on-failure --timeout 300 -j "$jobs" "$@"
