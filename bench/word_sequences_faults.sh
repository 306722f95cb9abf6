#!/usr/bin/env bash
# The random call sequences of the Word road with one call failing in each
# run, the office's own calls and the road's, screen updating off and on
# (tests/platform/test_word_sequences.cpp); reports how many seeds held.
# Usage: bench/word_sequences_faults.sh [BUILD_DIR] [FIRST-LAST]   (default 1-100)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seeds=${2:-1-100}
log=$(mktemp /tmp/quarvel-word-sequences-faults.XXXXXX)
. scripts/services.sh
trap 'stop_services; rm -f "$log"' EXIT
start_services
QUARVEL_WORD_SEEDS="$seeds" "$build/tests/test_platform" \
  --gtest_also_run_disabled_tests --gtest_filter='WordSequenceTest.*a_failing_call_leaves_the_text_typed_before_it' >"$log" 2>&1 || true
grep -E '^(seed [0-9]+ .*(: |gehalten$|fehlgeschlagen$)|  (kürzeste Folge|danach abgelehnt))' "$log" || true
held=$(grep -cE '^seed [0-9]+ gehalten$' "$log" || true)
failed=$(grep -cE '^seed [0-9]+ fehlgeschlagen$' "$log" || true)
echo "Seeds $seeds: $held gehalten, $failed fehlgeschlagen"
[ "$failed" -eq 0 ] && [ "$held" -gt 0 ]
