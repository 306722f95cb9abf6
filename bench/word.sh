#!/usr/bin/env bash
# The Word road on a warm test office: "Word-Test" beyond its waits, and 7048
# rows beside python3-uno doing the same inserts, switches and page breaks.
# Needs a build with -DQUARVEL_BENCH=ON in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/services.sh
trap stop_services EXIT
start_services
build/bench/bench_word --benchmark_counters_tabular=true
/usr/bin/python3 bench/word_road_python.py
