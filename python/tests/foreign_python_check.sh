#!/usr/bin/env bash
# The first python3 on PATH that is not the distribution's (pyenv's, say):
# its build of the module either runs or stops at once with the one line
# naming the interpreter to use. Skipped (77) when there is none.
set -u
root=$1
foreign=""
IFS=: read -r -a dirs <<< "$PATH"
for dir in "${dirs[@]}"; do
  candidate="$dir/python3"
  [ -x "$candidate" ] || continue
  real=$("$candidate" -c 'import sys; print(sys.executable)' 2>/dev/null) || continue
  case "$real" in /usr/bin/*|/bin/*) continue ;; esac
  foreign=$candidate
  break
done
if [ -z "$foreign" ]; then
  echo "no python3 other than the distribution's on PATH"
  exit 77
fi
cd "$root/python" || exit 1
output=$("$foreign" setup.py --name 2>&1)
status=$?
if [ $status -eq 0 ]; then
  [ "$output" = velderan ] || { echo "unexpected output: $output"; exit 1; }
  echo "$foreign can build the module"
  exit 0
fi
lines=$(printf '%s\n' "$output" | wc -l)
case "$output" in
  "velderan: "*"cannot build the module offline"*"use /usr/bin/python3"*) ;;
  *) echo "refused without the line naming the interpreter: $output"; exit 1 ;;
esac
[ "$lines" -eq 1 ] || { echo "more than one line: $output"; exit 1; }
echo "$foreign refused in one line: $output"
