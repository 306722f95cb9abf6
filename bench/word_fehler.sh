#!/usr/bin/env bash
# The Word road on a test office with one office call failing midway, several
# per seed (tests/output/test_word_road_fehler.cpp): reports how many runs
# held and which did not, with seed, K and the failing call.
# Usage: bench/word_fehler.sh [first-last] [build folder]; default 1-100, build.
# FEHLER=n faults per seed (default 6); SCHRUMPFEN=1 shrinks each failure (slow).
set -euo pipefail
cd "$(dirname "$0")/.."
saaten=${1:-1-100}
build=$(realpath "${2:-build}")
log=$(mktemp /tmp/quarvel-word-fehler.XXXXXX)
. scripts/services.sh
trap 'stop_services; rm -f "$log"' EXIT
start_services
SECONDS=0
QUARVEL_SAATEN=$saaten QUARVEL_FEHLER_JE_SAAT=${FEHLER:-6} QUARVEL_SCHRUMPFEN=${SCHRUMPFEN:-0} \
  "$build/tests/test_output" \
  --gtest_filter="WordWegFehler.a_call_failing_midway_leaves_the_text_typed_before_it_in_its_format_and_nothing_else" \
  >"$log" 2>&1 || true
gehalten=$(grep -o '^gehalten: .*' "$log" || echo "gehalten: keine Angabe (abgebrochen?)")
echo "Word-Weg mit Fehler: $gehalten ($SECONDS s)"
grep -A3 '^Saat [0-9]*, K [0-9]*, Aufruf ' "$log" | sed 's/^/  /' || true
