#!/usr/bin/env bash
# Time per set_cell_number: ours (bench_sheet, Google Benchmark) and the same
# writes from python3-uno, one after the other on the same test office.
# Needs a build with -DQUARVEL_BENCH=ON in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/services.sh
trap stop_services EXIT
start_services
build/bench/bench_sheet --benchmark_counters_tabular=true
/usr/bin/python3 bench/set_cell_number_python.py
