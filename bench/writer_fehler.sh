#!/usr/bin/env bash
# Random buffers down the Writer road on a test office with one office call
# failing midway (tests/output/test_writer_fehler.cpp): per seed a clean run
# counts the calls, then several runs each fail one of them; the document left
# is checked against what the rows give. Reports how many runs held and which
# seeds did not.
# Usage: bench/writer_fehler.sh [first-last] [build folder]; default 1-100, build.
# FEHLER_JE_SAAT sets the failing calls per seed (default 5); SCHRUMPFEN=1
# cuts the first failure down to its fewest rows (slow).
set -euo pipefail
cd "$(dirname "$0")/.."
saaten=${1:-1-100}
build=$(realpath "${2:-build}")
log=$(mktemp /tmp/quarvel-writer-fehler.XXXXXX)
. scripts/services.sh
trap 'stop_services; rm -f "$log"' EXIT
start_services
SECONDS=0
QUARVEL_SAATEN=$saaten QUARVEL_SCHRUMPFEN=${SCHRUMPFEN:-0} QUARVEL_FEHLER_JE_SAAT=${FEHLER_JE_SAAT:-5} \
  "$build/tests/test_output" \
  --gtest_filter="WriterFehler.a_call_failing_midway_leaves_the_rows_so_far_in_their_format_and_no_stand_in" \
  >"$log" 2>&1 || true
gehalten=$(grep -o '^gehalten: .*' "$log" || echo "gehalten: keine Angabe (abgebrochen?)")
echo "Writer mit Fehler: $gehalten ($SECONDS s)"
grep -A3 '^Saat [0-9]*, K ' "$log" | sed 's/^/  /' || true
