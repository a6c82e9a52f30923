#!/usr/bin/env bash
# Writes bounds.csv beside this script: for each training instance of instances.txt, the ideal
# and nadir points that fix the normalisation of the tuning's cost.
#
#   tuning/make_bounds.sh [KARVO_SWEEP]
#
# A baseline sweep of plan.toml (every scalarizing type, random and NEH initialization, five
# replications, the plan's evaluation budget) gives the nadir: the worst makespan and the worst
# tardiness of any point of its fronts, so that runs of the tuning's budget fall inside the
# reference box. The ideal is the best makespan and the best tardiness of those fronts and of
# experiment/reference-fronts/<instance>.dat when that file exists ("makespan tardiness" per
# line, '#' comment lines). The sweep is seeded: the same plan gives the same bounds. Run it once
# and commit bounds.csv; every tuning whose costs are compared must use the same bounds.
set -euo pipefail

fail() {
  echo "make_bounds.sh: $*" >&2
  exit 1
}

tuning=$(dirname "$(readlink -f "$0")")
fronts=$(readlink -m "$tuning/../experiment/reference-fronts")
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

# "ideal_makespan,ideal_tardiness" of the points of the files (tabs or spaces, '#' comments).
ideal() {
  grep -hv '^[[:space:]]*\(#\|$\)' "$@" | awk '
    NF < 2 { bad = 1 }
    NF >= 2 {
      if (count == 0 || $1 < makespan) makespan = $1
      if (count == 0 || $2 < tardiness) tardiness = $2
      ++count
    }
    END { if (bad || count == 0) exit 1; print makespan "," tardiness }'
}

# "nadir_makespan,nadir_tardiness": the worst of each objective over the points of the files.
nadir() {
  grep -hv '^[[:space:]]*\(#\|$\)' "$@" | awk '
    NF >= 2 {
      if (count == 0 || $1 > makespan) makespan = $1
      if (count == 0 || $2 > tardiness) tardiness = $2
      ++count
    }
    END { if (count == 0) exit 1; print makespan "," tardiness }'
}

table="$scratch/bounds.csv"
echo "instance,ideal_makespan,ideal_tardiness,nadir_makespan,nadir_tardiness,ideal_from" >"$table"
for instance in "${instances[@]}"; do
  mapfile -t files < <(awk -F'\t' -v instance="$instance" '$2 == instance { print $6 }' <<<"$listing")
  [[ ${#files[@]} -gt 0 ]] || fail "$tuning/plan.toml: no runs of $instance"
  worst=$(nadir "${files[@]}") || fail "the baseline sweep left no front of $instance"
  source=sweep
  if [[ -r $fronts/$instance.dat ]]; then
    ideal "$fronts/$instance.dat" >/dev/null || fail "$fronts/$instance.dat: a line is not 'makespan tardiness', or none is"
    files+=("$fronts/$instance.dat")
    source="sweep and experiment/reference-fronts/$instance.dat"
  fi
  best=$(ideal "${files[@]}") || fail "the fronts of $instance hold a line that is not 'makespan tardiness'"
  echo "$instance,$best,$worst,$source" >>"$table"
done
mv "$table" "$tuning/bounds.csv.tmp" && mv "$tuning/bounds.csv.tmp" "$tuning/bounds.csv"
echo "make_bounds.sh: wrote $tuning/bounds.csv" >&2
