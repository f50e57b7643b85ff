#!/usr/bin/env bash
# Where the start-up time goes: runs the start-up benchmark (five starts of PXR9 to its login window
# and five logged in by link against pxr9-sim on loopback, beside an empty Qt window, then the
# resident memory after a login on a private X server, by part) once plainly, then once under strace,
# which stamps every run-log line the terminal writes to the microsecond, and prints each stage's
# median time from the process start. Tracing slows the program down: read the stages as shares of
# the traced total, the plain figures as the times.
#
#     scripts/startup-stages.sh
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${PXR9_BUILD_DIR:-$top/build}"
command -v strace >/dev/null || { echo "strace is missing (apt-get install strace)" >&2; exit 1; }
cmake --build "$build_dir" --target bench_app -j"${PXR9_JOBS:-4}"
"$build_dir/bench/bench_app" 2>/dev/null | grep '^BM_'
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
strace --seccomp-bpf -f -tt -e trace=execve,write -s 100 -o "$trace" \
  "$build_dir/bench/bench_app" --benchmark_filter=Terminal_Start >/dev/null 2>&1
python3 - "$trace" <<'PY'
import re, statistics, sys
from datetime import datetime

# (stage, text of the run-log line that ends it)
STAGES = [
    ("run log opened (libraries loaded, Qt and settings up)", "It is starting"),
    ("main frame made (hidden)", "cmainframe oncreate end"),
    ("login window shown", "initinstance 11"),
    ("login window painted", "The login window is painted."),
    ("login pressed", "Login btn Click begin"),
    ("web login answered, trade channel connecting", "Connect IP"),
    ("trade login answered", "CMD_USER_LOGIN_INFO"),
    ("server measurement started", "Start test market"),
    ("feed dictionary in", "DlgLogin DMP_DICT3"),
    ("main frame shown", "main frame is shown"),
]
lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines()
stamp = lambda line: datetime.strptime(line.split()[1], "%H:%M:%S.%f").timestamp()
pids = [line.split()[0] for line in lines if re.search(r'execve\("[^"]*/PXR9"', line)]
times = {name: [] for name, _ in STAGES}
for pid in pids:
    own = [line for line in lines if line.startswith(pid + " ")]
    start = stamp(own[0])
    for name, text in STAGES:
        hit = next((line for line in own if text in line), None)
        if hit:
            times[name].append(stamp(hit) - start)
print(f"traced, median of {len(pids)} starts, from the process start:")
for name, _ in STAGES:
    if times[name]:
        print(f"  {name:55s} {statistics.median(times[name]) * 1000:6.0f} ms")
PY
