#!/usr/bin/env bash
# "Excel-Test" on a warm test office: the time a run takes beyond the waits
# it must make. Needs a build with -DQUARVEL_BENCH=ON in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/services.sh
trap stop_services EXIT
start_services
build/bench/bench_excel_test --benchmark_counters_tabular=true
