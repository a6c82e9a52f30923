#!/usr/bin/env bash
# Builds the fuzz targets of the readers (the 'fuzz' preset, clang) and runs each for a
# bounded number of executions, starting from the seed corpus in fuzz/corpus/. Fails on any
# crash, failed check or sanitizer report. Usage: scripts/run_fuzzers.sh [executions]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
executions="${1:-200000}"
cd "$source_dir"

work="$(mktemp -d "${TMPDIR:-/tmp}/karvo_fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# ninja writes a compiler's errors to standard output: keep it, and show it on failure.
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "${KARVO_BUILD_JOBS:-4}"; } \
  >"$work/build.log" 2>&1; then
  echo "the fuzz build failed:"
  tail -n 40 "$work/build.log"
  exit 1
fi

# All targets at once; new inputs go to a scratch corpus, the committed seeds stay as they are.
# 4096 bytes leave room for weights files of more than 1000 vectors.
pids=()
targets=(instance weights instance_formats reldue_instance point_sets front_listing bounds_file)
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  build/fuzz/fuzz/fuzz_$target -runs="$executions" -max_len=4096 \
    -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" "fuzz/corpus/$target" \
    >"$work/$target/log" 2>&1 &
  pids+=($!)
done

status=0
for index in "${!targets[@]}"; do
  target="${targets[$index]}"
  if wait "${pids[$index]}"; then
    echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$work/$target/log")"
  else
    echo "fuzz_$target FAILED:"
    tail -n 60 "$work/$target/log"
    mkdir -p build/fuzz/artifacts
    cp "$work/$target/artifacts/"* build/fuzz/artifacts/ 2>/dev/null || true
    status=1
  fi
done
exit $status
