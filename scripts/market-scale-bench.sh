#!/usr/bin/env bash
# The whole terminal at the size of a busy market, measured over SECONDS (default 60): PXR9 on a
# private X server (Xvfb with openbox) against pxr9-sim listing 10,000 symbols and sending 100,000
# quotes a second, with the quote board on the synthetic contracts' page, four charts and the
# positions panel; beside the same program while the broker sends no quotes. Prints the UI thread's
# busy share, longest stall and stalls over 50 ms, the quotes sent, held back and received, the
# quotes' age, the newest quote's age on screen for each kind of quote window and the resident
# memory with its growth. Builds what it needs first.
#
#     scripts/market-scale-bench.sh [SECONDS]
#
# PXR9_MARKET_SCALE_PICTURE=/some/prefix also saves a picture of the screen of each run.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 5 ]; then
  echo "usage: $0 [SECONDS]   (5 or more; default 60)" >&2
  exit 2
fi
for program in Xvfb openbox xdotool; do
  command -v "$program" >/dev/null || { echo "$program is missing (apt-get install xvfb openbox xdotool)" >&2; exit 1; }
done
cmake --build "$build_dir" --target bench_app_market_scale -j"${PXR9_JOBS:-4}"
"$build_dir/bench/bench_app_market_scale" "$seconds"
