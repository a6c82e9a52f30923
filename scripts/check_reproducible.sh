#!/usr/bin/env bash
# Builds both programs with three compilers and flag sets, runs each build in fresh copies of
# the shipped working directories and fails unless every front file (and the standard output)
# is byte-identical across the builds. Usage: scripts/check_reproducible.sh [build root]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_root="${1:-$source_dir/build/reproducible}"
jobs="${KARVO_BUILD_JOBS:-4}"

builds=(
  "gcc-O2|g++|-O2"
  "clang-O0|clang++|-O0"
  "clang-O3-native|clang++|-O3 -march=native"
)

runs="$(mktemp -d "${TMPDIR:-/tmp}/karvo_reproducible.XXXXXX")"
trap 'rm -rf "$runs"' EXIT

# A fresh working directory holding copies of the shipped inputs and empty output folders.
prepare() {
  mkdir -p "$1/ParetoFront" "$1/TimeLOG"
  cp -R "$source_dir/experiment/instances" "$source_dir/experiment/weights" "$1/"
}

for build in "${builds[@]}"; do
  IFS='|' read -r name compiler flags <<<"$build"
  echo "== $name: $compiler $flags"
  # An empty build type, so that the flags above are the only optimisation flags.
  cmake -S "$source_dir" -B "$build_root/$name" -G Ninja \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="$flags" \
    -DKARVO_BUILD_TESTS=OFF -DKARVO_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build_root/$name" -j "$jobs" --target KARVO KARVO_timed >/dev/null
  for program in KARVO KARVO_timed; do
    work="$runs/$name/$program"
    prepare "$work"
    (cd "$work" && "$build_root/$name/programs/$program" >stdout.txt 2>stderr.txt) || {
      echo "$name: $program failed"; cat "$work/stderr.txt"; exit 1; }
    if [[ -s "$work/stderr.txt" ]]; then
      echo "$name: $program wrote to standard error"; cat "$work/stderr.txt"; exit 1
    fi
  done
done

reference="${builds[0]%%|*}"
status=0
for build in "${builds[@]:1}"; do
  name="${build%%|*}"
  for program in KARVO KARVO_timed; do
    expected="$runs/$reference/$program"
    actual="$runs/$name/$program"
    for file in stdout.txt $(cd "$expected" && ls ParetoFront/*.dat); do
      if ! cmp -s "$expected/$file" "$actual/$file"; then
        echo "DIFFERENT: $program $file: $reference and $name"
        status=1
      fi
    done
    if [[ "$(cd "$expected" && ls ParetoFront)" != "$(cd "$actual" && ls ParetoFront)" ]]; then
      echo "DIFFERENT: $program writes other front files with $name"
      status=1
    fi
  done
done
fronts=$(ls "$runs"/*/*/ParetoFront/*.dat | wc -l)
if [[ $status -eq 0 ]]; then
  echo "reproducible: $fronts front files byte-identical across ${#builds[@]} builds"
fi
exit $status
