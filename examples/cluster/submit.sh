#!/usr/bin/env bash
# Submits a velderan-tournament run to Slurm: a job array of one task per
# shard and a merge job that starts when every task has succeeded.
#
#   submit.sh start [-n SHARDS] [-c CPUS] [-s SEED] DIR ARGUMENT...
#       a new run in DIR (created; must hold no parts yet): SHARDS tasks
#       (default 4) of CPUS CPUs each (default 1; one simulator per CPU),
#       ARGUMENTs are velderan-tournament's warriors and battle settings,
#       named from the current directory; SEED is drawn when not given
#   submit.sh rerun DIR [TASKS]
#       plays the shards TASKS again (a Slurm array range: 2, 1,3 or 0-7;
#       default: every shard whose part is missing or partial) and merges
#       after them, in place of the merge job still waiting in DIR/jobs
#   submit.sh merge DIR
#       merges now, whatever is finished: names a missing pairing or a
#       partial part, or writes the standings when every part is there
#
# DIR must be on a file system that every node sees. Other sbatch options
# come from sbatch's environment (SBATCH_PARTITION, SBATCH_ACCOUNT,
# SBATCH_TIMELIMIT, ...); the program is $VELDERAN_TOURNAMENT,
# else velderan-tournament on the PATH. The jobs' ids are appended to
# DIR/jobs ("shards ID" and "merge ID" lines); logs go to DIR/logs/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
script=$here/tournament.sbatch

die() {
  echo "submit.sh: $*" >&2
  exit 1
}
usage() {
  sed -n '5,16s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

# sbatch --parsable prints ID or ID;CLUSTER.
submit() {
  local id
  id=$(sbatch --parsable "$@") || die "sbatch failed"
  echo "${id%%;*}"
}

# Submits the merge of DIR after the jobs in $2 (afterok:ID...), or now.
submit_merge() {
  local dir=$1 dependency=${2:-}
  local options=(--job-name=velderan-merge --cpus-per-task=1 --chdir="$(<"$dir/workdir")"
                 --output="$dir/logs/merge-%j.out")
  [ -n "$dependency" ] && options+=(--dependency="$dependency")
  local id
  id=$(submit "${options[@]}" "$script" merge "$dir")
  echo "merge $id" >>"$dir/jobs"
  echo "$id"
}

# Submits the shards TASKS of DIR as one job array.
submit_shards() {
  local dir=$1 tasks=$2
  local id
  id=$(submit --job-name=velderan-shard --array="$tasks" --cpus-per-task="$(<"$dir/cpus")" \
              --chdir="$(<"$dir/workdir")" --output="$dir/logs/shard-%A_%a.out" "$script" shard "$dir")
  echo "shards $id" >>"$dir/jobs"
  echo "$id"
}

start() {
  local shards=4 cpus=1 seed=
  local OPTIND=1 option
  while getopts n:c:s: option; do
    case $option in
      n) shards=$OPTARG ;;
      c) cpus=$OPTARG ;;
      s) seed=$OPTARG ;;
      *) usage ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -ge 2 ] || usage
  [[ $shards =~ ^[1-9][0-9]*$ ]] || die "-n: '$shards' is not a number of shards"
  [[ $cpus =~ ^[1-9][0-9]*$ ]] || die "-c: '$cpus' is not a number of CPUs"
  [[ -z $seed || $seed =~ ^[0-9]+$ ]] || die "-s: '$seed' is not a seed (a whole number)"
  [ -n "$seed" ] || seed=$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')
  local dir=$1
  shift
  local argument
  for argument in "$@"; do
    case $argument in
      --seed* | --shard* | -o | --output* | --format* | --report* | --pairings* | -j | --jobs* | merge)
        die "'$argument' is set by submit.sh or the merge; give only warriors and battle settings" ;;
    esac
  done
  mkdir -p "$dir/parts" "$dir/logs"
  dir=$(cd "$dir" && pwd)
  compgen -G "$dir/parts/part*.json" >/dev/null && die "$dir/parts already holds parts of a run"

  echo "$shards" >"$dir/shards"
  echo "$cpus" >"$dir/cpus"
  pwd >"$dir/workdir"
  printf '%s\0' --seed "$seed" "$@" >"$dir/arguments"

  local array merge
  array=$(submit_shards "$dir" "0-$((shards - 1))")
  merge=$(submit_merge "$dir" "afterok:$array")
  echo "seed $seed: shards $array (tasks 0-$((shards - 1)), $cpus CPUs each), merge $merge after them into $dir"
}

rerun() {
  if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
  local dir
  dir=$(cd "$1" && pwd) || die "$1: no such run directory"
  [ -f "$dir/arguments" ] || die "$dir: not a run of submit.sh start"
  local tasks=${2:-}
  if [ -z "$tasks" ]; then
    local shards index missing=()
    shards=$(<"$dir/shards")
    local part
    for ((index = 0; index < shards; index++)); do
      part=$dir/parts/part$index.json
      # A task stopped while playing writes a part marked partial.
      if [ ! -f "$part" ] || grep -q '"partial": *true' "$part"; then missing+=("$index"); fi
    done
    [ ${#missing[@]} -gt 0 ] || die "every part is in $dir/parts and complete: submit.sh merge $dir merges them"
    tasks=$(IFS=,; echo "${missing[*]}")
  fi
  # A merge after a failed array waits forever (unless the scheduler
  # cancelled it): the new merge waits for this rerun instead, and for the
  # tasks of earlier arrays still queued or running, whatever their end.
  local waiting queued earlier=() id
  mapfile -t waiting < <(sed -n 's/^merge //p' "$dir/jobs")
  [ ${#waiting[@]} -eq 0 ] || scancel --state=PENDING "${waiting[@]}" 2>/dev/null || true
  queued=$(squeue -h -u "$(id -un)" -o %F) || die "squeue failed"
  while read -r id; do
    grep -qxF "$id" <<<"$queued" && earlier+=("$id")
  done < <(sed -n 's/^shards //p' "$dir/jobs")
  local array merge dependency
  array=$(submit_shards "$dir" "$tasks")
  dependency=afterok:$array
  for id in "${earlier[@]}"; do dependency+=,afterany:$id; done
  merge=$(submit_merge "$dir" "$dependency")
  echo "shards $array (tasks $tasks), merge $merge after them${earlier[*]:+ and after ${earlier[*]}} into $dir"
}

merge_now() {
  [ $# -eq 1 ] || usage
  local dir
  dir=$(cd "$1" && pwd) || die "$1: no such run directory"
  [ -f "$dir/arguments" ] || die "$dir: not a run of submit.sh start"
  local merge
  merge=$(submit_merge "$dir")
  echo "merge $merge into $dir (log: $dir/logs/merge-$merge.out)"
}

command=${1:-}
[ $# -gt 0 ] && shift
case $command in
  start) start "$@" ;;
  rerun) rerun "$@" ;;
  merge) merge_now "$@" ;;
  *) usage ;;
esac
