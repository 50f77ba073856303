#!/usr/bin/env bash
# Soak test: many battles of real published warriors, run by a sanitizer
# build of velderan, each of which must end with complete results.
#
#   tests/soak/run_soak.sh BUILD_DIR        (make soak: BUILD_DIR is build-asan)
#
# Warriors: the *.load files in $VELDERAN_WARRIORS, or else in
# shared/warriors/hill94 beside the repository (../shared/... from its root)
# or /work/shared/warriors/hill94. Without any, the soak is skipped.
# SOAK_BATTLES (default 300) battles are drawn from SOAK_SEED (default 1): two
# to five warriors each, duel or multi, every scoring rule, several core
# sizes, process limits and round counts. A battle passes when velderan exits
# with 0, prints "program finished" last, writes a Results.bin of exactly
# 8 + 76N bytes for its N warriors, and no sanitizer reports anything.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
battles=${SOAK_BATTLES:-300}
RANDOM=${SOAK_SEED:-1}

warriors_dir=""
for candidate in "${VELDERAN_WARRIORS:-}" "$root/../shared/warriors/hill94" /work/shared/warriors/hill94; do
  if [ -n "$candidate" ] && compgen -G "$candidate/*.load" >/dev/null; then
    warriors_dir=$candidate
    break
  fi
done
if [ -z "$warriors_dir" ]; then
  echo "soak: skipped: ../shared not found (or set VELDERAN_WARRIORS to a folder of .load files)"
  exit 0
fi
mapfile -t warriors < <(ls "$warriors_dir"/*.load | sort)
echo "soak: $battles battles of ${#warriors[@]} warriors from $warriors_dir"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pick() {  # one of the arguments, drawn from RANDOM
  local choices=("$@")
  echo "${choices[RANDOM % ${#choices[@]}]}"
}

passed=0
failed=0
start=$(date +%s)
for ((battle = 1; battle <= battles; ++battle)); do
  dir="$work/battle$battle"
  mkdir -p "$dir"
  count=$((2 + RANDOM % 4))
  entries=()
  for ((i = 0; i < count; ++i)); do
    path=${warriors[RANDOM % ${#warriors[@]}]}
    entries+=("$(basename "$path" .load)=$path")
  done
  options=(--core-size "$(pick 8000 8000 8000 800 16384 55)" --max-warrior-size "$(pick 100 100 10)"
    --max-processes "$(pick 8000 8000 64 1)" --max-cycles "$(pick 80000 80000 5000)"
    --max-rounds "$(pick 3 5 10)" --pspace-size "$(pick 500 16 1)"
    --battle-type "$(pick duel duel multi)" --scoring "$(pick wins wins-ties survivors)")
  "$build/velderan-settings" -o "$dir/Settings.bin" "${options[@]}" "${entries[@]}" >/dev/null
  status=0
  (cd "$dir" && "$build/velderan" </dev/null >out.txt 2>&1) || status=$?
  size=$(stat -c %s "$dir/Results.bin" 2>/dev/null || echo missing)
  problem=""
  if [ "$status" -ne 0 ]; then
    problem="exit status $status"
  elif [ "$(tail -n 1 "$dir/out.txt")" != "program finished" ]; then
    problem="output does not end with \"program finished\""
  elif [ "$size" != $((8 + 76 * count)) ]; then
    problem="Results.bin holds $size bytes, not $((8 + 76 * count))"
  elif grep -qE 'Sanitizer|runtime error' "$dir/out.txt"; then
    problem="sanitizer report"
  fi
  if [ -n "$problem" ]; then
    failed=$((failed + 1))
    echo "soak: battle $battle FAILED ($problem): ${options[*]} ${entries[*]}"
    tail -n 30 "$dir/out.txt"
  else
    passed=$((passed + 1))
  fi
  rm -rf "$dir"
done
echo "soak: $((passed + failed)) battles in $(($(date +%s) - start)) s"
echo "soak: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
