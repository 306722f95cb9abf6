#!/usr/bin/env bash
# The random buffers down the Word and the Writer road on a test office with
# one office call failing midway, several runs per seed
# (tests/output/test_word_road_fehler.cpp, test_writer_fehler.cpp): reports
# per road how many runs held and, for the others, the seed, K and the call.
# Usage: bench/zeilen_fehler.sh [first-last] [build folder]; default 1-100, build.
# WEG=word or WEG=writer runs one road only. FEHLER_JE_SAAT sets the failing
# calls per seed (each test's own default otherwise); SCHRUMPFEN=1 shrinks
# each failure (slow).
set -euo pipefail
cd "$(dirname "$0")/.."
saaten=${1:-1-100}
build=$(realpath "${2:-build}")
log=$(mktemp /tmp/quarvel-zeilen-fehler.XXXXXX)
. scripts/services.sh
trap 'stop_services; rm -f "$log"' EXIT
start_services
[ -n "${FEHLER_JE_SAAT:-}" ] && export QUARVEL_FEHLER_JE_SAAT=$FEHLER_JE_SAAT
for test in \
  "word:WordWegFehler.a_call_failing_midway_leaves_the_text_typed_before_it_in_its_format_and_nothing_else" \
  "writer:WriterFehler.a_call_failing_midway_leaves_the_rows_so_far_in_their_format_and_no_stand_in"; do
  weg=${test%%:*}
  [ -n "${WEG:-}" ] && [ "$WEG" != "$weg" ] && continue
  SECONDS=0
  QUARVEL_SAATEN=$saaten QUARVEL_SCHRUMPFEN=${SCHRUMPFEN:-0} \
    "$build/tests/test_output" --gtest_filter="${test#*:}" >"$log" 2>&1 || true
  gehalten=$(grep -o '^gehalten: .*' "$log" || echo "gehalten: keine Angabe (abgebrochen?)")
  echo "${test#*:}: $gehalten ($SECONDS s)" | sed 's/\..*:/:/'
  grep -A3 '^Saat [0-9]*, K [0-9]*' "$log" | sed 's/^/  /' || true
done
