#!/usr/bin/env bash
# Times the full KARVO sweep of the production build against a build that evaluates every
# schedule with the reference kernel (KARVO_REFERENCE_KERNEL=ON), on the data in experiment/.
# The two programs run alternately, each in a scratch copy of the experiment folder; every run's
# standard output and front files must be byte-identical to those of the first run. Prints each
# run, then the median times, the median of the per-pair ratios and the peak memory.
#
# usage: scripts/time_sweep.sh [runs per build, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
source_dir=$PWD
jobs=${KARVO_BUILD_JOBS:-4}

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARVO_BUILD_TESTS=OFF \
    -DKARVO_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target KARVO >/dev/null
}
build build/time-production -DKARVO_REFERENCE_KERNEL=OFF
build build/time-reference -DKARVO_REFERENCE_KERNEL=ON

scratch=$(mktemp -d "${TMPDIR:-/tmp}/karvo_time_sweep.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for name in production reference first; do
  mkdir -p "$scratch/$name/ParetoFront" "$scratch/$name/TimeLOG"
  cp -r experiment/instances experiment/weights "$scratch/$name/"
done

# One run of the program of build $1 in its scratch folder; prints "seconds peak_kb".
run_once() {
  local name=$1 work="$scratch/$1"
  rm -f "$work"/ParetoFront/*
  local start=$EPOCHREALTIME
  (cd "$work" && /usr/bin/time -f "%M" -o "$work/peak" \
    "$source_dir/build/time-$name/programs/KARVO" >"$work/stdout.txt")
  local end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" -v peak="$(cat "$work/peak")" \
    'BEGIN { printf "%.4f %d\n", end - start, peak }'
}

# The outputs of a run must equal those of the first one.
check_same() {
  local work="$scratch/$1"
  if ! cmp -s "$work/stdout.txt" "$scratch/first/stdout.txt" ||
    ! diff -r "$work/ParetoFront" "$scratch/first/ParetoFront" >/dev/null; then
    echo "build $1: its output differs from the first run's" >&2
    exit 1
  fi
}

run_once production >/dev/null
cp "$scratch/production/stdout.txt" "$scratch/first/"
cp "$scratch"/production/ParetoFront/* "$scratch/first/ParetoFront/"

results=$scratch/results
: >"$results"
for ((r = 1; r <= runs; r++)); do
  for name in reference production; do
    read -r seconds peak < <(run_once "$name")
    check_same "$name"
    echo "$r $name $seconds $peak" | tee -a "$results"
  done
done

awk '
  function median(values, count,   i, j, t) {
    for (i = 2; i <= count; i++)
      for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
      }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  $2 == "reference" { reference[$1] = $3; if ($4 > peak_reference) peak_reference = $4 }
  $2 == "production" { production[$1] = $3; if ($4 > peak_production) peak_production = $4 }
  END {
    for (r in reference) { n++; a[n] = reference[r]; b[n] = production[r]; q[n] = production[r] / reference[r] }
    printf "median sweep: reference kernel %.3f s, production %.3f s\n", median(a, n), median(b, n)
    printf "median ratio production / reference: %.3f (%d pairs)\n", median(q, n), n
    printf "peak memory: reference %d KB, production %d KB\n", peak_reference, peak_production
  }' "$results"
echo "front files and standard output byte-identical in all $((2 * runs)) runs"
