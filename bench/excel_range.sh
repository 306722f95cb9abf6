#!/usr/bin/env bash
# One value written to A1:Z252 (6,552 cells) through the Excel server, as
# numbers and as text: bench_excel_range of each build directory given
# (default build), one after the other on the same test office, each with a
# call limit long enough for the slowest. PIN=n runs them pinned to core n.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/services.sh
trap stop_services EXIT
start_services
export QUARVEL_UNO_CALL_TIMEOUT_MS=600000
for build in "${@:-build}"; do
  echo "== $build"
  if [ -n "${PIN:-}" ]; then
    taskset -c "$PIN" "$build/bench/bench_excel_range"
  else
    "$build/bench/bench_excel_range"
  fi
done
