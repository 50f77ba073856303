#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each.
#
#   fuzz/run_fuzzers.sh BUILD_DIR [TARGET...]      (default: every target)
#
# FUZZ_SECONDS sets the time per target (default 60). Each target starts from
# its committed seeds (fuzz/corpus/<target>/, only read) and from what earlier
# runs kept in BUILD_DIR/corpus/<target>/, with fuzz/<target>.dict as its
# dictionary when there is one. A finding (crash, sanitizer report, broken
# invariant, an input that runs past 20 s (60 s for settings_file) or
# allocates past the limits: one allocation of 1 GiB, for tournament_parts
# 64 MiB, whose inputs go up to 1 MiB) leaves its input in BUILD_DIR/findings/<target>/,
# prints the end of the log and makes the script fail; replay it with
# BUILD_DIR/fuzz_<target> FILE.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [TARGET...]}" && pwd)
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(load_file settings_file executor assembler tournament_parts)
seconds=${FUZZ_SECONDS:-60}

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$corpus" "$findings"
  dictionary=()
  [ -f "$here/$target.dict" ] && dictionary=(-dict="$here/$target.dict")
  # An input of settings_file may be long (its MaxRounds bit 30): up to 67
  # million cycles, which under the sanitizers take up to a minute.
  timeout=20
  [ "$target" = settings_file ] && timeout=60
  # Part files as large as 1 MiB (its large seeds), and no allocation past
  # 64 times that: a merge holds a small multiple of its parts.
  limits=(-malloc_limit_mb=1024)
  [ "$target" = tournament_parts ] && limits=(-max_len=1048576 -malloc_limit_mb=64)
  echo "fuzz_$target: ${seconds} s"
  if "$build/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 "${limits[@]}" \
      "${dictionary[@]}" -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$here/corpus/$target" \
      >"$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done ' "$log" | sed 's/^/  /' || true
  else
    echo "fuzz_$target FOUND A FAULT (input in $findings/); end of $log:"
    tail -n 60 "$log"
    status=1
  fi
done
exit $status
