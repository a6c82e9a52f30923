#!/usr/bin/env bash
# Starts a one-node Slurm cluster on this machine (munge, slurmctld and slurmd with their own
# configuration, state, spool, log and pid files in a temporary directory, on their own ports),
# submits the array script of a small plan with `sbatch --wait`, compares every front and run
# record with a local -j 1 sweep of the same plan, and stops what it started by process id.
# Needs root and Debian's slurm-wlm and munge. Usage: scripts/slurm_round_trip.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/release}
sweep=$root/$build/programs/karvo_sweep
[ -x "$sweep" ] || { echo "$sweep: not built" >&2; exit 1; }

work=$(mktemp -d /tmp/karvo_slurm.XXXXXX)
chmod 755 "$work"  # munged runs as the munge user and must reach its folder
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

host=$(hostname -s)
mkdir -p "$work"/{state,spool,log,munge,run}
chown munge:munge "$work/munge"
chmod 700 "$work/munge"

# munge: its own key, socket and pid file.
dd if=/dev/urandom bs=1 count=1024 of="$work/munge/munge.key" status=none
chown munge:munge "$work/munge/munge.key"
chmod 400 "$work/munge/munge.key"
socket=$work/munge/munge.socket
runuser -u munge -- /usr/sbin/munged --key-file="$work/munge/munge.key" \
  --socket="$socket" --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" \
  --seed-file="$work/munge/munged.seed" --force
for _ in $(seq 50); do [ -s "$work/munge/munged.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/munge/munged.pid")")

# Free ports for the controller and the node.
read -r ctld_port node_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

cores=$(nproc)
conf=$work/slurm.conf
cat > "$conf" <<CONF
ClusterName=karvo_test
SlurmctldHost=$host
SlurmctldPort=$ctld_port
SlurmdPort=$node_port
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/run/slurmctld.pid
SlurmdPidFile=$work/run/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
SchedulerType=sched/backfill
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$host CPUs=$cores RealMemory=4000 State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$conf

/usr/sbin/slurmctld -f "$conf"
for _ in $(seq 50); do [ -s "$work/run/slurmctld.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/run/slurmctld.pid")")
/usr/sbin/slurmd -f "$conf"
for _ in $(seq 50); do [ -s "$work/run/slurmd.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$work/run/slurmd.pid")")

for _ in $(seq 100); do
  sinfo -h -o '%t' 2>/dev/null | grep -q idle && break
  sleep 0.2
done
sinfo -h -o '%t' | grep -q idle || { echo "slurm: the node did not come up" >&2; cat "$work"/log/*.log >&2; exit 1; }

# A small plan over instances with 5, 10 and 20 machines, in a folder whose name has a space and
# a quote, as a user's might.
case=$work/"the user's study"
mkdir -p "$case"
cat > "$case/plan.toml" <<'PLAN'
[experiment]
results = "cluster results"
fun_types = [2, 3]
replications = 2
[algorithm]
evaluation_budget = 5000
[cluster]
time = "00:10:00"
memory = "200M"
[[instance]]
taillard = "ta001"
[[instance]]
taillard = "ta011"
[[instance]]
taillard = "ta021"
PLAN
sed 's/cluster results/local results/' "$case/plan.toml" > "$case/local.toml"

cd "$case"
"$sweep" local.toml -j 1 > /dev/null
submit=$("$sweep" plan.toml --slurm --runs-per-task 5)
echo "$submit"
# The printed command is run as a person would paste it, with --wait to see the array finish.
eval "${submit/sbatch/sbatch --wait}"
"$sweep" plan.toml --status

# The field named $2 of the record $1, and the record without its wall-clock seconds; by the
# header's names, so that new columns do not shift them.
record_field() {
  awk -F, -v name="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i } NR == 2 { print $c }' "$1"
}
record_without_time() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "wall_seconds") c = i }
           NR == 2 { $c = ""; print }' OFS=, "$1"
}

status=0
for record in "local results"/records/*.csv; do
  run=$(basename "$record" .csv)
  front=$(record_field "$record" front_file)
  [ -n "$front" ] || { echo "run $run: its record names no front" >&2; status=1; continue; }
  cmp -s "local results/$front" "cluster results/$front" || { echo "run $run: fronts differ" >&2; status=1; }
  a=$(record_without_time "$record")
  b=$(record_without_time "cluster results/records/$run.csv")
  [ "$a" = "$b" ] || { echo "run $run: records differ: $a / $b" >&2; status=1; }
done
runs=$(ls "local results"/records | wc -l)
[ "$runs" -eq 12 ] || { echo "expected 12 runs, found $runs" >&2; status=1; }
if [ "$status" -eq 0 ]; then echo "slurm round trip: $runs runs, every front and record equal to a local sweep"; fi
exit "$status"
