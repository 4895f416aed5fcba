#!/bin/sh
# No program or library of ours defines a function or a global that the kit's
# library defines: each is one copy in a process. Arguments: the kit's
# library, the on-demand loader's archive (the static code each library that
# loads one on first use keeps for itself), the file that lists our other
# programs and libraries.
set -eu
export LC_ALL=C  # one order for sort and comm
kit=$1 ondemand=$2 binaries=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Defined functions and data of a binary's dynamic symbol table, less the
# marks the linker puts in every binary.
defined() {
  nm -D --defined-only "$1" |
    awk '$2 ~ /^[TDBR]$/ && $3 !~ /^(__bss_start|_edata|_end|_init|_fini)$/ { print $3 }' | sort -u
}

nm --defined-only -g "$ondemand" | awk 'NF == 3 { print $3 }' | sort -u >"$work/loader"
defined "$kit" | comm -23 - "$work/loader" >"$work/kit"
[ -s "$work/kit" ] || { echo "$kit defines nothing"; exit 1; }

copies=0 checked=0
while read -r f; do
  [ -f "$f" ] || { echo "$f is not built"; exit 1; }
  checked=$((checked + 1))
  # Kit data a program refers to is copied into it at load (a copy
  # relocation): that is the kit's one copy, moved, not a second one.
  readelf -rW "$f" | awk '$3 ~ /_COPY$/ { print $5 }' | sort -u >"$work/moved"
  defined "$f" | comm -23 - "$work/moved" | comm -12 - "$work/kit" >"$work/both"
  if [ -s "$work/both" ]; then
    copies=$((copies + 1))
    echo "$(basename "$f") defines $(wc -l <"$work/both") symbols of the kit, among them: $(head -3 "$work/both" | tr '\n' ' ')"
  fi
done <"$binaries"
[ "$checked" -gt 0 ] || { echo "$binaries names no binary"; exit 1; }
[ "$copies" -eq 0 ] || exit 1
echo "$checked binaries, none with a copy of the kit"
