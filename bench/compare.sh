#!/usr/bin/env bash
# Times hueforge-list on a model beside reading the same file with cat and searching it
# with grep, and prints the median of each and the lister's ratio to both.
#   bench/compare.sh FILE [ROUNDS]
# The three commands take turns, ROUNDS times (31 by default), after one warm-up round
# that brings the file into the page cache, so a passing load on the machine falls on all
# three alike. LISTER names the lister to time (default: the Release build of
# tools/dev.sh bench, else the one in build/).
# grep writes its count into a file: GNU grep stops at the first match when its output is
# /dev/null, and then would not read the whole file.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
    echo "usage: bench/compare.sh FILE [ROUNDS]" >&2
    exit 64
fi
file=$1
rounds=${2:-31}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lister=${LISTER:-}
if [ -z "$lister" ]; then
    for candidate in "$here/build-bench/tools/hueforge-list" "$here/build/tools/hueforge-list"; do
        if [ -x "$candidate" ]; then
            lister=$candidate
            break
        fi
    done
fi
if [ -z "$lister" ] || [ ! -x "$lister" ]; then
    echo "compare.sh: no hueforge-list found; build it first or set LISTER" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Milliseconds that one run of the command took, from start to exit.
time_ms() {
    local start end
    start=$EPOCHREALTIME
    "$@"
    end=$EPOCHREALTIME
    awk -v s="${start/,/.}" -v e="${end/,/.}" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

run_list() { "$lister" "$file" >/dev/null; }
run_cat() { cat "$file" >/dev/null; }
run_grep() { grep -c -a MATE "$file" >"$scratch/count" || true; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)
run_list && run_cat && run_grep
for ((i = 0; i < rounds; ++i)); do
    time_ms run_list >>"$scratch/list"
    time_ms run_cat >>"$scratch/cat"
    time_ms run_grep >>"$scratch/grep"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
list=$(median "$scratch/list")
cat_ms=$(median "$scratch/cat")
grep_ms=$(median "$scratch/grep")

echo "file: $file ($(stat -c %s "$file") bytes); median of $rounds alternating runs"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || echo unknown); load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
printf '%-34s %8.2f ms\n' "hueforge-list FILE" "$list" "cat FILE > /dev/null" "$cat_ms" \
    "grep -c -a MATE FILE" "$grep_ms"
awk -v l="$list" -v c="$cat_ms" -v g="$grep_ms" 'BEGIN {
    printf "%-34s %8.2f   (goal <= 1.0)\n", "hueforge-list / cat", l / c
    printf "%-34s %8.2f   (goal <= 1.5)\n", "hueforge-list / grep", l / g
}'
