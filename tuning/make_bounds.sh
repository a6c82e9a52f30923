#!/usr/bin/env bash
# Writes bounds.csv beside this script: for each training instance of instances.txt, the ideal
# and nadir points that fix the normalisation of the tuning's cost.
#
#   tuning/make_bounds.sh [KARVO_SWEEP]
#
# A baseline sweep of plan.toml (every scalarizing type, random and NEH initialization, five
# replications, the plan's evaluation budget) gives the nadir: the worst of each of the plan's
# two objectives (the makespan and the maximum tardiness unless it names others) of any point of
# its fronts, so that runs of the tuning's budget fall inside the reference box. The ideal is the
# best of each of those fronts and of the shipped reference front of the plan's pair,
# experiment/reference-fronts/<instance>.dat for the default pair and
# experiment/reference-fronts-<objective 0>-<objective 1>/<instance>.dat for another
# (docs/reference-fronts.md), when that file exists (two objectives per line, '#' comment lines).
# The sweep is seeded: the same plan gives the same bounds. Run it once and commit bounds.csv;
# every tuning whose costs are compared must use the same bounds.
set -euo pipefail

fail() {
  echo "make_bounds.sh: $*" >&2
  exit 1
}

tuning=$(dirname "$(readlink -f "$0")")
sweep=${1:-$tuning/../build/release/programs/karvo_sweep}
mapfile -t instances < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$tuning/instances.txt")
[[ ${#instances[@]} -gt 0 ]] || fail "$tuning/instances.txt: no instances"
[[ -x $sweep ]] || fail "$sweep: no such program"

scratch=$(mktemp -d) || fail "cannot make a temporary folder"
trap 'rm -rf "$scratch"' EXIT

settings=(--set 'experiment.fun_types=[1, 2, 3]' --set 'algorithm.initialization=["random", "neh"]'
  --set experiment.replications=5 --set "experiment.results=\"$scratch/sweep\"")
"$sweep" "$tuning/plan.toml" "${settings[@]}" --workers 8 >/dev/null ||
  fail "the baseline sweep of $tuning/plan.toml failed"
listing=$("$sweep" "$tuning/plan.toml" "${settings[@]}" --list)

# The plan's pair, as the baseline sweep recorded it; the columns of bounds.csv name each
# objective as the run files do (the maximum tardiness as "tardiness").
read -r first second < <(sed -n 's/^objectives = \["\([a-z_]*\)", "\([a-z_]*\)"\]$/\1 \2/p' \
  "$scratch/sweep/plan.toml")
[[ -n ${second:-} ]] || fail "the baseline sweep recorded no objectives"
label() { if [[ $1 == maximum_tardiness ]]; then echo tardiness; else echo "$1"; fi; }
x=$(label "$first") y=$(label "$second")
folder=reference-fronts
[[ "$first $second" == "makespan maximum_tardiness" ]] || folder="reference-fronts-$first-$second"
fronts=$(readlink -m "$tuning/../experiment/$folder")

# "ideal_x,ideal_y" of the points of the files (tabs or spaces, '#' comments).
ideal() {
  grep -hv '^[[:space:]]*\(#\|$\)' "$@" | awk '
    NF < 2 { bad = 1 }
    NF >= 2 {
      if (count == 0 || $1 < x) x = $1
      if (count == 0 || $2 < y) y = $2
      ++count
    }
    END { if (bad || count == 0) exit 1; print x "," y }'
}

# "nadir_x,nadir_y": the worst of each objective over the points of the files.
nadir() {
  grep -hv '^[[:space:]]*\(#\|$\)' "$@" | awk '
    NF >= 2 {
      if (count == 0 || $1 > x) x = $1
      if (count == 0 || $2 > y) y = $2
      ++count
    }
    END { if (count == 0) exit 1; print x "," y }'
}

table="$scratch/bounds.csv"
echo "instance,ideal_$x,ideal_$y,nadir_$x,nadir_$y,ideal_from" >"$table"
for instance in "${instances[@]}"; do
  mapfile -t files < <(awk -F'\t' -v instance="$instance" '$2 == instance { print $6 }' <<<"$listing")
  [[ ${#files[@]} -gt 0 ]] || fail "$tuning/plan.toml: no runs of $instance"
  worst=$(nadir "${files[@]}") || fail "the baseline sweep left no front of $instance"
  source=sweep
  if [[ -r $fronts/$instance.dat ]]; then
    ideal "$fronts/$instance.dat" >/dev/null || fail "$fronts/$instance.dat: a line is not '$x $y', or none is"
    files+=("$fronts/$instance.dat")
    source="sweep and experiment/$folder/$instance.dat"
  fi
  best=$(ideal "${files[@]}") || fail "the fronts of $instance hold a line that is not '$x $y'"
  echo "$instance,$best,$worst,$source" >>"$table"
done
mv "$table" "$tuning/bounds.csv.tmp" && mv "$tuning/bounds.csv.tmp" "$tuning/bounds.csv"
echo "make_bounds.sh: wrote $tuning/bounds.csv" >&2
