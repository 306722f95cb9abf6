#!/usr/bin/env bash
# Runs the office tests (test_app, test_sheet, test_platform) again and again,
# each round on fresh test offices, and counts the rounds with a failure, a
# hang (a test at its time limit), a crash, or an office left behind after
# stop_services. Not part of the suite: it shows that the suite ends cleanly.
# Usage: bench/office_loop.sh BUILD_DIR [ROUNDS] [LOG_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-30}
logs=${3:-$build/office-loop}
mkdir -p "$logs"
. scripts/services.sh

# ctest numbers of the tests of the three office programs.
numbers=$(cd "$build" && ctest --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys, os
tests = json.load(sys.stdin)["tests"]
wanted = {"test_app", "test_sheet", "test_platform"}
print(",".join(str(i + 1) for i, t in enumerate(tests)
               if os.path.basename(t.get("command", [""])[0]) in wanted))')
[ -n "$numbers" ] || { echo "no office tests in $build" >&2; exit 2; }

# Processes that a round's offices or tests left: they carry its office folder
# in their environment.
left_behind() {  # office_dir
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "QUARVEL_TEST_OFFICE_DIR=$1" && echo "${p#/proc/}"
  done
}

passed=0 failed=0 hung=0 crashed=0 leftover=0
for round in $(seq 1 "$rounds"); do
  log=$logs/round-$round.log
  start_services >"$log" 2>&1
  dir=$QUARVEL_TEST_OFFICE_DIR
  # The outer limit catches a runner stuck on a pipe past every test's own.
  (cd "$build" && timeout 1500 ctest -j 8 --timeout 300 --output-on-failure -I "0,0,0,$numbers") >>"$log" 2>&1
  rc=$?
  stop_services >>"$log" 2>&1
  # What this shell starts from here on must not look like the round's.
  unset QUARVEL_UNO_PIPE QUARVEL_UNO_PROFILE QUARVEL_TEST_UNO_PIPE_DE QUARVEL_TEST_UNO_PROFILE_DE     QUARVEL_TEST_OFFICE_DIR
  sleep 2
  stray=$(left_behind "$dir")
  if [ -n "$stray" ]; then
    leftover=$((leftover + 1))
    echo "left behind: $stray" >>"$log"
    for p in $stray; do kill -KILL "$p" 2>/dev/null; done
  fi
  verdict=passed
  if [ $rc -eq 124 ] || grep -q '\*\*\*Timeout' "$log"; then
    hung=$((hung + 1)) verdict=hung
  elif grep -qE 'SEGFAULT|Child aborted|\*\*\*Exception' "$log"; then
    crashed=$((crashed + 1)) verdict=crashed
  elif [ $rc -ne 0 ]; then
    failed=$((failed + 1)) verdict=failed
  else
    passed=$((passed + 1))
  fi
  echo "round $round: $verdict$([ -n "$stray" ] && echo ', office left behind') ($(grep -o 'tests passed.*' "$log" | tail -n1))"
done
echo "$rounds rounds: $passed passed, $failed failed, $hung hung, $crashed crashed, $leftover left an office behind"
[ $((failed + hung + crashed + leftover)) -eq 0 ]
