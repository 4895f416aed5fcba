#!/bin/sh
# WaitRunnableTest.sh <cmake> <WaitRunnable.cmake>
# A program still held open for writing, as a linker's write can be for a
# moment, cannot start; the wait returns once it can, so the listing after it
# runs.
set -eu
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp /bin/true "$dir/program"
(
  exec 3>>"$dir/program"
  touch "$dir/held"
  sleep 1
) &
while [ ! -e "$dir/held" ]; do sleep 0.05; done
if "$dir/program" 2>/dev/null; then
  echo "a program held for writing started"
  exit 1
fi
"$1" -DPROGRAM="$dir/program" -P "$2"
"$dir/program"
wait
echo "waited and started"
