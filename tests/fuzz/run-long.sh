#!/usr/bin/env bash
# Runs the fuzz targets for hours, in rounds: each round gives each target
# ROUND seconds (default 600, less in the last round so that the run ends in
# time) through run.sh, at the lowest priority, so the corpus grows between
# rounds and the machine stays usable. Stops after HOURS (default 8, fractions
# allowed) or at the first finding, with run.sh's exit status. Totals per
# round and target are in build-fuzz/totals.log. With JOBS (see run.sh) the
# targets of a round fuzz JOBS at once and a round takes that much less time.
# Usage: tests/fuzz/run-long.sh [HOURS] [TARGET[:K] ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
hours=${1:-8}
shift || true
# The fuzzer processes of a round: one per target, K for a target named NAME:K.
count=0
for spec in "$@"; do
    k=1
    [ "${spec%%:*}" = "$spec" ] || k=${spec#*:}
    [[ "$k" =~ ^[1-9][0-9]*$ ]] || { echo "run-long.sh: not a target: '$spec' (NAME or NAME:K)" >&2; exit 2; }
    count=$((count + k))
done
# Without targets named, run.sh runs its whole list.
[ "$count" -ne 0 ] || count=$(sed -n 's/^ *targets=(\([a-z_ ]*\))$/\1/p' tests/fuzz/run.sh | wc -w)
[ "$count" -gt 0 ] || count=1
# JOBS processes at once: a round takes about ceil(count / JOBS) turns of ROUND seconds.
jobs=${JOBS:-1}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "run-long.sh: JOBS must be a positive number, not '$jobs'" >&2; exit 2; }
count=$(( (count + jobs - 1) / jobs ))
end=$(( $(date +%s) + $(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }') ))
while :; do
    left=$(( end - $(date +%s) ))
    round=$(( left / count ))
    [ "$round" -le "${ROUND:-600}" ] || round=${ROUND:-600}
    [ "$round" -ge 10 ] || break
    NICE=19 tests/fuzz/run.sh "$round" "$@"
done
