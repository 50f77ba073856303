#!/usr/bin/env bash
# A velderan-tournament run on a Slurm cluster, in two kinds of job:
#
#   tournament.sbatch shard DIR   a task of a job array: plays shard
#                                 $SLURM_ARRAY_TASK_ID of the tournament kept
#                                 in DIR with one simulator per allocated CPU
#                                 and writes DIR/parts/part<I>.json
#   tournament.sbatch merge DIR   merges the parts into DIR/standings.txt,
#                                 DIR/results.json and DIR/report.html, or
#                                 refuses (status 1, the missing pairings or
#                                 the partial part in its log) and writes none
#
# submit.sh (beside this file) writes DIR (the tournament's arguments with its
# seed, the shard count, the directory the warriors are named from) and
# submits both jobs. DIR must be on a file system that every node sees. The
# program is $VELDERAN_TOURNAMENT, else velderan-tournament on the PATH.
#SBATCH --job-name=velderan
#SBATCH --ntasks=1
set -euo pipefail

usage="usage: tournament.sbatch shard|merge DIR"
mode=${1:?$usage}
dir=${2:?$usage}
tool=${VELDERAN_TOURNAMENT:-velderan-tournament}

# The shard count comes from DIR rather than $SLURM_ARRAY_TASK_COUNT: a
# rerun of one failed task is an array of one task of the same tournament.
shards=$(<"$dir/shards")
mapfile -d '' -t arguments <"$dir/arguments"

case $mode in
  shard)
    index=${SLURM_ARRAY_TASK_ID:?a shard runs as a task of a job array (sbatch --array)}
    if ((index < 0 || index >= shards)); then
      echo "tournament.sbatch: array task $index is not a shard of 0 .. $((shards - 1))" >&2
      exit 1
    fi
    jobs=${SLURM_CPUS_PER_TASK:-1}
    echo "shard $index/$shards: $jobs simulators on $(hostname)"
    # The part is written to a temporary name and renamed when complete; a
    # task stopped by scancel or its time limit leaves a part marked partial
    # or none at all, and merge refuses either.
    exec "$tool" -q --jobs "$jobs" --shard "$index/$shards" -o "$dir/parts/part$index.json" "${arguments[@]}"
    ;;
  merge)
    # Standings from an earlier merge must not outlive a refused one.
    rm -f "$dir/standings.txt" "$dir/results.json" "$dir/report.html"
    shopt -s nullglob
    parts=("$dir"/parts/part*.json)
    if [ ${#parts[@]} -eq 0 ]; then
      echo "tournament.sbatch: no part in $dir/parts: none of the $shards shards has finished" >&2
      exit 1
    fi
    echo "merging ${#parts[@]} of $shards parts"
    "$tool" merge -q --format json -o "$dir/results.json" "${parts[@]}"
    "$tool" merge -q -o "$dir/standings.txt" --report "$dir/report.html" "${parts[@]}"
    cat "$dir/standings.txt"
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
