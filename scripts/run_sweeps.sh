#!/usr/bin/env bash
# Runs both programs of a build directory over the shipped data, each in a fresh temporary copy
# of its working directory, and fails unless both exit with 0 and write nothing to standard
# error. Meant for the sanitizer build: scripts/run_sweeps.sh build/asan
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "${1:?usage: run_sweeps.sh <build directory>}" && pwd)"

runs="$(mktemp -d "${TMPDIR:-/tmp}/karvo_sweeps.XXXXXX")"
trap 'rm -rf "$runs"' EXIT

for program in KARVO KARVO_timed; do
  work="$runs/$program"
  mkdir -p "$work/ParetoFront" "$work/TimeLOG"
  cp -R "$source_dir/experiment/instances" "$source_dir/experiment/weights" "$work/"
  status=0
  (cd "$work" && "$build_dir/programs/$program" >stdout.txt 2>stderr.txt) || status=$?
  if [[ $status -ne 0 || -s "$work/stderr.txt" ]]; then
    echo "$program: exit status $status"
    cat "$work/stderr.txt"
    exit 1
  fi
  echo "$program: clean, $(grep -c 'maximal generation used' "$work/stdout.txt") runs spent" \
    "their budget, $(cat "$work"/ParetoFront/*.dat | wc -l) front lines"
done
