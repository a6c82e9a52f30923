#!/usr/bin/env bash
# How karvo_sweep's own work grows with the size of the plan, on the release build:
#   1. one run (--runs 1-1) of a 200000-run plan (ta001-ta100, types 2 and 3, population 100,
#      1000 replications, budget 200) against the same run of a 10-run plan, on new folders;
#      and of the 200000-run plan as one cluster task (--cluster-task --runs 1-1);
#   2. the runs 1-3000 at -j 6 in the 200000-run plan against the same runs in a 6000-run plan
#      (ta001-ta003): wall and processor time per run; their files must be the same bytes;
#   3. the whole 200000-run plan at -j WORKERS (default 6): wall time and the main process's
#      peak memory, start to end; then --runs 1-1 again on the finished folder, and --status in
#      full and in its quick form;
#   4. the largest plan allowed (1000 instance files of 200 jobs x 20 machines, 4 million
#      processing times, 200000 runs, a plan text of nearly 1 MiB): the whole plan at
#      -j WORKERS, the main process's peak memory start to end, and its --status;
#   5. the main process's peak memory for 20000 runs of the largest plan at -j 2, 6, 15, 60 and 250;
#   6. tiny runs, where the work of an instance weighs most: 2000 runs of 2 evaluations on one
#      instance of 1000 jobs x 100 machines, in one process (-j 1) and at -j 6.
# The main process's peak is its VmHWM in /proc, read every 20 ms until it ends; "tree" is the
# largest peak of any of its processes (GNU time's %M). With strace installed, each step 1 and 3
# also counts the openat calls. Everything is written into a scratch folder on the local disk
# (TMPDIR), removed at the end.
#
# usage: scripts/time_plan_scale.sh [repetitions of the short measures, default 5]
# environment: KARVO_SWEEP (default build/release/programs/karvo_sweep), WORKERS (default 6),
#   STEPS, the steps to take (default "1 2 3 4 5 6").
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
sweep=$(realpath "${KARVO_SWEEP:-build/release/programs/karvo_sweep}")
workers=${WORKERS:-6}
steps=" ${STEPS:-1 2 3 4 5 6} "
[ -x "$sweep" ] || { echo "$sweep: not built" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/karvo_plan_scale.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
quick=$("$sweep" --help | grep -c -- '--quick' || true)

plan() {  # name, instances table, fun_types, replications
  printf '[experiment]\nresults = "%s"\nfun_types = %s\npopulation_sizes = [100]\nreplications = %s\n[algorithm]\nevaluation_budget = 200\n%s' \
    "$1" "$3" "$4" "$2" > "$1.toml"
}
plan big '[[instance]]
taillard = "ta001-ta100"
' '[2, 3]' 1000
plan ten '[[instance]]
taillard = "ta001"
' '[2]' 10
plan six '[[instance]]
taillard = "ta001-ta003"
' '[2, 3]' 1000

# Runs karvo_sweep with the arguments given; sets wall (s), cpu (user + system s of every
# process), main_peak and tree_peak (KB).
measure() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f "%U %S %M" -o time.out "$sweep" "$@" > /dev/null 2> stderr.txt &
  local timer=$! main="" value
  main_peak=0
  while kill -0 "$timer" 2> /dev/null; do
    [ -n "$main" ] || main=$(pgrep -P "$timer" || true)
    if [ -n "$main" ]; then
      value=$(awk '/^VmHWM/ { print $2 }' "/proc/$main/status" 2> /dev/null || true)
      if [ -n "$value" ] && [ "$value" -gt "$main_peak" ]; then main_peak=$value; fi
    fi
    sleep 0.02
  done
  wait "$timer" || { echo "karvo_sweep $*: failed: $(head -n 3 stderr.txt)" >&2; exit 1; }
  wall=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
  read -r user system tree_peak < time.out
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
  # A process too short for the polling has its peak in GNU time's figure.
  if [ "$main_peak" -eq 0 ]; then main_peak=$tree_peak; fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
openats() {  # the openat calls of karvo_sweep with the arguments given, its workers included
  if ! command -v strace > /dev/null; then echo "-"; return; fi
  strace -f -c -e trace=openat -o strace.out "$sweep" "$@" > /dev/null 2>&1 || true
  awk '$NF == "openat" { print $4 }' strace.out
}
# The files of the runs in a results folder, the wall-clock seconds of the records blanked.
digest() {
  (cd "$1" && find . -type f ! -name '.lock' ! -name 'runs.csv' ! -name 'plan.*' ! -path './records/*' -print0 |
    sort -z | xargs -0 sha256sum
   for f in records/*.csv; do
     awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "wall_seconds") c = i } { $c = ""; print }' OFS=, "$f"
   done) | sha256sum
}

echo "karvo_sweep: $sweep"
echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); load $(cut -d' ' -f1-3 /proc/loadavg)"

step() { [[ $steps == *" $1 "* ]]; }

# 1. One run, on new folders.
if step 1; then
: > one.big; : > one.ten
for _ in $(seq "$repetitions"); do
  rm -rf big; measure big.toml --runs 1-1; echo "$wall $main_peak" >> one.big
  rm -rf ten; measure ten.toml --runs 1-1; echo "$wall $main_peak" >> one.ten
done
big_one=$(cut -d' ' -f1 one.big | median); ten_one=$(cut -d' ' -f1 one.ten | median)
echo "1. --runs 1-1 on a new folder, median of $repetitions: 200000-run plan $big_one s, $(mb "$(cut -d' ' -f2 one.big | median)");" \
  "10-run plan $ten_one s, $(mb "$(cut -d' ' -f2 one.ten | median)"); difference" \
  "$(awk -v a="$big_one" -v b="$ten_one" 'BEGIN { printf "%.3f", a - b }') s"
rm -rf big; echo "   openat calls: 200000-run plan $(openats big.toml --runs 1-1), 10-run plan $(rm -rf ten; openats ten.toml --runs 1-1)"
rm -rf big; measure big.toml --cluster-task --workers 1 --runs 1-1
echo "   --cluster-task --runs 1-1 of the 200000-run plan: $wall s, $(mb "$main_peak")"
fi

# 2. The same 3000 runs at -j 6.
if step 2; then
: > part.big; : > part.six
for _ in $(seq 3); do
  rm -rf big; measure big.toml --runs 1-3000 -j 6; echo "$wall $cpu $main_peak" >> part.big
  rm -rf six; measure six.toml --runs 1-3000 -j 6; echo "$wall $cpu $main_peak" >> part.six
done
[ "$(digest big)" = "$(digest six)" ] || { echo "the runs 1-3000 differ between the two plans" >&2; exit 1; }
per_run() { cut -d' ' -f"$2" "$1" | median | awk '{ printf "%.3f", $1 / 3000 * 1000 }'; }
big_wall=$(per_run part.big 1); six_wall=$(per_run part.six 1)
big_cpu=$(per_run part.big 2); six_cpu=$(per_run part.six 2)
echo "2. --runs 1-3000 -j 6, per run, median of 3: 200000-run plan $big_wall ms wall, $big_cpu ms CPU," \
  "main $(mb "$(cut -d' ' -f3 part.big | median)"); 6000-run plan $six_wall ms wall, $six_cpu ms CPU," \
  "main $(mb "$(cut -d' ' -f3 part.six | median)"); ratio $(awk -v a="$big_wall" -v b="$six_wall" 'BEGIN { printf "%.2f", a / b }')" \
  "wall, $(awk -v a="$big_cpu" -v b="$six_cpu" 'BEGIN { printf "%.2f", a / b }') CPU; the same bytes"
fi

# 3. The whole 200000-run plan, then one run and the status of the finished folder.
if step 3; then
rm -rf big; measure big.toml -j "$workers"
echo "3. the whole 200000-run plan at -j $workers: $wall s wall, $cpu s CPU; main process $(mb "$main_peak")" \
  "(tree $(mb "$tree_peak"))"
: > one.done
# The run's record removed, so that the run is carried out again and not refused as done.
first_record=big/records/$("$sweep" big.toml --list | head -n 1 | cut -f6 | xargs basename | sed 's/\.dat$/.csv/')
for _ in $(seq "$repetitions"); do
  rm -f "$first_record"; measure big.toml --runs 1-1; echo "$wall" >> one.done
done
echo "   --runs 1-1 on the finished folder: median $(median < one.done) s; openat calls $(rm -f "$first_record"; openats big.toml --runs 1-1)"
measure big.toml --status
echo "   --status: $wall s, $(mb "$main_peak"); openat calls $(openats big.toml --status)"
if [ "$quick" -gt 0 ]; then
  measure big.toml --status --quick
  echo "   --status --quick: $wall s, $(mb "$main_peak"); openat calls $(openats big.toml --status --quick)"
fi
rm -rf big
fi

# 4. The largest plan allowed.
if step 4 || step 5; then
mkdir -p instances
awk 'BEGIN {
  srand(7)
  for (i = 1; i <= 1000; i++) {
    file = sprintf("instances/i%04d.dat", i)
    for (c = 0; c < 4000; c++) printf "%d ", 1 + int(rand() * 99) > file
    print "" > file
    for (j = 0; j < 200; j++) printf "%d ", 1000 + int(rand() * 9000) > file
    print "" > file
    close(file)
  }
}'
{
  printf '[experiment]\nresults = "largest"\nfun_types = [2, 3]\npopulation_sizes = [100]\nreplications = 100\n'
  printf '[algorithm]\nevaluation_budget = 200\n'
  for i in $(seq -f '%04g' 1000); do
    printf '[[instance]]\nname = "i%s"\nfile = "instances/i%s.dat"\nformat = "karvo"\njobs = 200\nmachines = 20\n' "$i" "$i"
  done
} > largest.toml
awk -v size="$(stat -c %s largest.toml)" 'BEGIN { for (n = size; n < 1040000; n += 80) printf "# %077d\n", 0 }' >> largest.toml
fi
if step 4; then
rm -rf largest; measure largest.toml -j "$workers"
echo "4. the largest plan allowed ($(stat -c %s largest.toml) bytes of text), whole at -j $workers: $wall s wall;" \
  "main process $(mb "$main_peak") (tree $(mb "$tree_peak"))"
measure largest.toml --status
echo "   --status: $wall s, $(mb "$main_peak")"
if [ "$quick" -gt 0 ]; then
  measure largest.toml --status --quick
  echo "   --status --quick: $wall s, $(mb "$main_peak")"
fi
fi

# 5. The main process's peak by the number of workers.
if step 5; then
line="5. main process, 20000 runs of the largest plan:"
for j in 2 6 15 60 250; do
  rm -rf largest; measure largest.toml --runs 1-20000 -j "$j"
  line+=" -j $j $(mb "$main_peak");"
done
echo "${line%;}"
rm -rf largest
fi

# 6. Tiny runs on a large instance.
if step 6; then
awk 'BEGIN {
  srand(11)
  for (c = 0; c < 100000; c++) printf "%d ", 1 + int(rand() * 99)
  print ""
  for (j = 0; j < 1000; j++) printf "%d ", 50000 + int(rand() * 1000)
  print ""
}' > huge.dat
printf '[experiment]\nresults = "tiny"\npopulation_sizes = [2]\nreplications = 2000\n[algorithm]\nevaluation_budget = 2\nneighbourhood_size = 1\n[[instance]]\nname = "huge"\nfile = "huge.dat"\nformat = "karvo"\njobs = 1000\nmachines = 100\n' > tiny.toml
line="6. 2000 runs of 2 evaluations on 1000 jobs x 100 machines, per run:"
for j in 1 6; do
  : > tiny.times
  for _ in $(seq 3); do rm -rf tiny; measure tiny.toml -j "$j"; echo "$wall $cpu" >> tiny.times; done
  line+=" -j $j $(cut -d' ' -f1 tiny.times | median | awk '{ printf "%.3f", $1 / 2 }') ms wall,"
  line+=" $(cut -d' ' -f2 tiny.times | median | awk '{ printf "%.3f", $1 / 2 }') ms CPU;"
done
echo "${line%;}"
fi
