#!/usr/bin/env bash
# A trading week compressed on the manual clock (by default seven days: five trading days with a
# settlement at each day change, then the weekend; quotes every minute, nine orders every trading
# hour, a reconnect and login every hour): the broker's trade service on loopback and the terminal's
# gateway session and trade store in one process. Prints what the process holds at the end of every
# day (resident memory, file handles, threads, windows, timers, queued messages, requests waiting,
# the local store's bytes, the lists) and fails unless every list equals the broker's book and
# nothing but memory changed after the first hour. The test command runs one day of it.
#
#     scripts/soak.sh [DAYS]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
days="${1:-7}"
if ! [[ "$days" =~ ^[0-9]+$ ]] || [ "$days" -lt 1 ]; then
  echo "usage: $0 [DAYS]   (1 or more; default 7)" >&2
  exit 2
fi
cmake --build "$build_dir" --target pxr9_trading_tests -j"${PXR9_JOBS:-4}"
cd "$build_dir/bin"
PXR9_SOAK_DAYS="$days" ./pxr9_trading_tests --gtest_filter='TradingWeekSoak.*'
