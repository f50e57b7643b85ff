#!/usr/bin/env bash
# Installs what is missing, builds, and starts the local broker and the terminal against it. The
# terminal shows its login window; the broker's demo account is 80001 with the password 123456
# (typed into the login window on a first start), and Enter or the login button logs in.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
"$top/scripts/setup.sh"
bin="$build_dir/bin"

sim_output=$(mktemp)
"$bin/pxr9-sim" >"$sim_output" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$sim_output"' EXIT
# The terminal's server lists name the broker's default ports: wait until it listens on them.
for _ in $(seq 1 100); do
  grep -q "market listening" "$sim_output" && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    cat "$sim_output" >&2
    echo "pxr9-sim did not start (is another one running on its ports?)" >&2
    break
  fi
  sleep 0.1
done
"$bin/PXR9" "$@"
