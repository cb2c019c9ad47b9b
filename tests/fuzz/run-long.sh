#!/usr/bin/env bash
# Runs every fuzz target for hours, in rounds: each round gives each target
# ROUND seconds (default 600) through run.sh, at the lowest priority, so the
# corpus grows between rounds and the machine stays usable. Stops after HOURS
# (default 8) or at the first finding. Totals per round are in
# build-fuzz/totals.log.
# Usage: tests/fuzz/run-long.sh [HOURS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
hours=${1:-8}
shift || true
end=$(( $(date +%s) + hours * 3600 ))
while [ "$(date +%s)" -lt "$end" ]; do
    NICE=19 tests/fuzz/run.sh "${ROUND:-600}" "$@"
done
