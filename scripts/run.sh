#!/usr/bin/env bash
# Installs what is missing, builds, and starts the local broker and the terminal against it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
"$top/scripts/setup.sh"
bin="$build_dir/bin"

sim_pid=""
if [ -x "$bin/pxr9-sim" ]; then
  "$bin/pxr9-sim" &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
fi
if [ -x "$bin/PXR9" ]; then
  "$bin/PXR9" "$@"
else
  echo "Built: $(ls "$bin" | tr '\n' ' ')"
  echo "The terminal program is not part of the build yet."
fi
