#!/usr/bin/env bash
# The Word road on a warm test office: "Word-Test" beyond its waits, and 7048
# rows beside python3-uno doing the same inserts, switches and page breaks,
# then both documents read back and compared; then Selection.Font read over
# the whole of the rows.
# Needs a build with -DQUARVEL_BENCH=ON, in build/ or the folder given.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
. scripts/services.sh
trap stop_services EXIT
start_services
# Both 7048-row documents stay open until they are compared.
QUARVEL_BENCH_KEEP_DOCUMENT=1 "$build/bench/bench_word" --benchmark_counters_tabular=true \
  --benchmark_filter='word_test|road_7048'
QUARVEL_BENCH_KEEP_DOCUMENT=1 /usr/bin/python3 bench/word_road_python.py
/usr/bin/python3 bench/word_documents_equal.py
# Selection.Font over the whole of the 7048 rows, once they are compared.
"$build/bench/bench_word" --benchmark_counters_tabular=true --benchmark_filter=font_whole_story
