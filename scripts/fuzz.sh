#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its seed corpus, then fuzzes it for
# PXR9_FUZZ_SECONDS (default 5) seconds. Fails when a target crashes. Run longer by hand with
# PXR9_FUZZ_SECONDS=600 scripts/fuzz.sh.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuzz_dir="${PXR9_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${PXR9_FUZZ_SECONDS:-5}"

if [ ! -f "$fuzz_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPXR9_FUZZ=ON
fi
cmake --build "$fuzz_dir" --target pxr9_fuzzers --parallel "${PXR9_JOBS:-$(nproc)}"

# A report of undefined behaviour carries its stack, and the run stops there.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

while read -r name corpus; do
  [ -n "$name" ] || continue
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
  echo "Fuzzing $name for ${seconds}s"
  "$fuzz_dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$fuzz_dir/fuzz/$name-" "$work" > "$fuzz_dir/fuzz/$name.log" 2>&1 \
    || { tail -n 40 "$fuzz_dir/fuzz/$name.log"; rm -rf "$work"; exit 1; }
  rm -rf "$work"
done < "$fuzz_dir/fuzz/targets.txt"
