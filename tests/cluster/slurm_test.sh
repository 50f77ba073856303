#!/usr/bin/env bash
# Runs examples/cluster/ on a real one-node Slurm cluster started for the
# test: munged, slurmctld and slurmd from Debian's packages, each with its
# files in a temporary directory (own munge key and socket, own ports, no
# cgroups). A round robin of our warriors in four array tasks must merge into
# the same standings, JSON and report as one run with the same seed; a second
# run with one task cancelled must leave its merge waiting, a merge submitted
# anyway must refuse with the missing pairing and write no standings, and
# reruns of the missing shard and of one left partial must then merge into the
# standings of one run, the last merge waiting for every earlier rerun.
# Every daemon and job step it started is stopped on exit, even on failure.
#
#   slurm_test.sh VELDERAN_TOURNAMENT SOURCE_DIR
#
# Status 77 (skip, with the reason) when not root or without the packages.
set -Eeuo pipefail
# A command that fails outside a test of its status ends the run: say which.
failed_command() {
  local status=$1 line=${BASH_LINENO[1]:-0}
  ((line > 0)) || line=${BASH_LINENO[0]}
  echo "FAIL: line $line: $BASH_COMMAND (status $status)"
}
trap 'failed_command $?' ERR

tool=$1 source=$2
submit=$source/examples/cluster/submit.sh

skip() {
  echo "skipped: $*"
  exit 77
}
# The daemons are in sbin, which a root shell need not have on its PATH.
PATH=$PATH:/usr/sbin:/sbin
[ "$(id -u)" -eq 0 ] || skip "the Slurm daemons run as root here; run the test as root (.ci/run does)"
missing=()
for command in munged munge slurmctld slurmd sbatch squeue scontrol scancel sinfo; do
  command -v "$command" >/dev/null || missing+=("$command")
done
[ ${#missing[@]} -eq 0 ] ||
  skip "${missing[*]} not installed (apt-get install slurm-wlm munge, or .ci/setup cluster)"

# munged wants every directory up to its socket searchable by all, and
# socket paths are short: a directory of its own straight under /tmp.
work=$(mktemp -d /tmp/velderan-slurm.XXXXXX)
chmod 755 "$work"
export SLURM_CONF=$work/slurm.conf
# Marks the daemons, the job steps they fork and the jobs' processes, so that
# the clean-up finds exactly what this test started.
mark=VELDERAN_SLURM_TEST=$work
daemons=()
passed=0

log() { echo "-- ${SECONDS}s: $*"; }
fail() {
  echo "FAIL: $*"
  exit 1
}
# Slurm's clients, each bounded so that a stuck daemon cannot hang the test.
client() { timeout 30 "$@"; }

cleanup() {
  trap - ERR
  set +e
  if [ -f "$SLURM_CONF" ] && client scontrol ping >/dev/null 2>&1; then
    client scancel --full --quiet --user=root 2>/dev/null
    for ((i = 0; i < 40; i++)); do
      [ -z "$(client squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.5
    done
  fi
  local pid i
  echo "-- ${SECONDS}s: stopping the jobs and daemons"
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do kill -TERM "${daemons[i]}" 2>/dev/null; done
  for ((i = 0; i < 40; i++)); do
    alive=0
    for pid in "${daemons[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && break
    sleep 0.25
  done
  for pid in "${daemons[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  # slurmstepd outlives slurmd by design: end any step or job process left.
  local environ
  for environ in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    kill -KILL "${pid%/environ}" 2>/dev/null
  done
  wait 2>/dev/null
  echo "-- ${SECONDS}s: stopped"
  if [ $passed -ne 1 ]; then
    for file in "$work"/*.log "$work"/run/*/logs/*; do
      [ -f "$file" ] || continue
      echo "== $file"
      tail -n 30 "$file"
    done
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Every wait below gives up at this point, well inside CTest's TIMEOUT, so
# that the clean-up always gets to stop the daemons.
deadline=$((SECONDS + 200))
in_time() { ((SECONDS < deadline)); }

# Two free ports next to each other for slurmctld and slurmd.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for ((try = 0; try < 50; try++)); do
  port=$((20000 + RANDOM % 20000))
  listening $port || listening $((port + 1)) || break
done

node=$(hostname -s)
mkdir -p "$work/state" "$work/spool" "$work/run"
head -c 1024 /dev/urandom >"$work/munge.key"
chmod 600 "$work/munge.key"
touch "$work/plugstack.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=velderantest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.sock
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
PlugStackConfig=$work/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
MailProg=/bin/true
MinJobAge=600
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc)
PartitionName=velderan Nodes=$node Default=YES MaxTime=10 State=UP
CONF

log "starting munged, slurmctld and slurmd (ports $port, $((port + 1)))"
env "$mark" munged --foreground --socket="$work/munge.sock" --key-file="$work/munge.key" \
  --pid-file="$work/munged.pid" --seed-file="$work/munged.seed" --log-file="$work/munged.log" \
  >"$work/munged.log" 2>&1 &
daemons+=($!)
while in_time; do
  [ -S "$work/munge.sock" ] && break
  sleep 0.25
done
[ -S "$work/munge.sock" ] || fail "munged did not create its socket"
env "$mark" slurmctld -D -c -f "$SLURM_CONF" >"$work/slurmctld.out.log" 2>&1 &
daemons+=($!)
env "$mark" slurmd -D -N "$node" -f "$SLURM_CONF" >"$work/slurmd.out.log" 2>&1 &
daemons+=($!)
while in_time; do
  [ "$(client sinfo -h -N -o %T 2>/dev/null)" = idle ] && break
  sleep 0.25
done
[ "$(client sinfo -h -N -o %T 2>/dev/null)" = idle ] || fail "the node did not come up idle"

# Waits until none of the jobs IDS (array jobs with all their tasks) is
# queued, or all that are wait for jobs that failed and so will never start.
wait_gone() {
  local ids=$1 queued
  while in_time; do
    queued=$(client squeue -h -j "$ids" -o '%T %r' 2>/dev/null | grep -vx 'PENDING DependencyNeverSatisfied' || true)
    [ -z "$queued" ] && return 0
    sleep 0.25
  done
  fail "jobs $ids still queued at ${SECONDS}s"
}
# "TASK STATE" per task of the array job ID, in task order; "STATE" of a job.
task_states() {
  client scontrol -o show job "$1" |
    sed -n 's/.* ArrayTaskId=\([0-9]*\) .* JobState=\([A-Z_]*\) .*/\1 \2/p' | sort -n | tr '\n' ' '
}
job_state() { client scontrol -o show job "$1" | sed -n 's/.* JobState=\([A-Z_]*\) .*/\1/p'; }
# The last job of KIND (shards or merge) that submit.sh submitted for run DIR.
last_job() { sed -n "s/^$2 //p" "$1/jobs" | tail -n 1; }
same() { cmp -s "$1" "$2" || { diff "$1" "$2" | head -n 20; fail "$3"; }; }

cd "$work/run"
mkdir warriors
cp "$source"/examples/duel/*.load "$source"/tests/cluster/warriors/*.red warriors/
settings=(--max-rounds 6 --max-cycles 3000)
"$tool" --seed 2026 "${settings[@]}" -q -o single.txt warriors
"$tool" --seed 2026 "${settings[@]}" -q --format json -o single.json --report single.html warriors
export VELDERAN_TOURNAMENT=$tool

log "four shards of two CPUs each, then the merge"
env "$mark" "$submit" start -n 4 -c 2 -s 2026 first "${settings[@]}" warriors
array=$(last_job first shards)
merge=$(last_job first merge)
wait_gone "$array,$merge"
[ "$(task_states "$array")" = "0 COMPLETED 1 COMPLETED 2 COMPLETED 3 COMPLETED " ] ||
  fail "array tasks: $(task_states "$array")"
[ "$(job_state "$merge")" = COMPLETED ] || fail "merge job: $(job_state "$merge")"
for index in 0 1 2 3; do
  grep -qxF "shard $index/4: 2 simulators on $node" first/logs/shard-"${array}_$index".out ||
    fail "shard $index did not get one simulator per CPU"
done
same first/standings.txt single.txt "merged standings differ from one run"
same first/results.json single.json "merged JSON differs from one run"
same first/report.html single.html "merged report differs from one run"

log "four shards, task 2 cancelled before it starts"
# Jobs submitted to a partition that is down wait until it is up again.
partition() { client scontrol update PartitionName=velderan State="$1"; }
partition DOWN
env "$mark" "$submit" start -n 4 -s 2026 second "${settings[@]}" warriors
array=$(last_job second shards)
waiting=$(last_job second merge)
client scancel "${array}_2"
partition UP
wait_gone "$array"
[ "$(task_states "$array")" = "0 COMPLETED 1 COMPLETED 3 COMPLETED " ] ||
  fail "array tasks: $(task_states "$array")"
while in_time; do
  reason=$(client squeue -h -j "$waiting" -o %r)
  [ "$reason" = DependencyNeverSatisfied ] && break
  sleep 0.25
done
[ "$reason" = DependencyNeverSatisfied ] || fail "merge after a cancelled task: '$reason'"
[ ! -e second/parts/part2.json ] || fail "a cancelled task wrote its part"

log "merging anyway refuses"
env "$mark" "$submit" merge second
merge=$(last_job second merge)
wait_gone "$merge"
[ "$(job_state "$merge")" = FAILED ] || fail "merge of three parts: $(job_state "$merge")"
# Shard 2 of 4 holds pairings 2 and 6 of the ten.
grep -qxF 'velderan-tournament: pairing 2 is missing: the parts hold 8 of 10 pairings' \
  second/logs/merge-"$merge".out || fail "merge of three parts did not name the missing pairing"
for output in standings.txt results.json report.html; do
  [ ! -e "second/$output" ] || fail "a refused merge wrote $output"
done

log "rerunning the missing and the partial shard, and shard 0 again while that rerun waits"
# As a task stopped while playing leaves its part.
sed -i 's/"partial": false/"partial": true/' second/parts/part0.json
partition DOWN
env "$mark" "$submit" rerun second
held=$(last_job second shards)
replaced=$(last_job second merge)
client scontrol hold "$held"
env "$mark" "$submit" rerun second 0
array=$(last_job second shards)
merge=$(last_job second merge)
partition UP
# The last merge waits for the held rerun too: without it, part 2 is missing.
wait_gone "$array"
client scontrol release "$held"
wait_gone "$held,$merge"
[ "$(task_states "$held")" = "0 COMPLETED 2 COMPLETED " ] || fail "first rerun: $(task_states "$held")"
[ "$(task_states "$array")" = "0 COMPLETED " ] || fail "second rerun: $(task_states "$array")"
for job in "$waiting" "$replaced"; do
  [ "$(job_state "$job")" = CANCELLED ] || fail "merge $job left waiting: $(job_state "$job")"
done
[ "$(job_state "$merge")" = COMPLETED ] || fail "merge after the reruns: $(job_state "$merge")"
same second/standings.txt single.txt "standings after the reruns differ from one run"
same second/results.json single.json "JSON after the reruns differs from one run"

passed=1
log "done"
echo "passed"
