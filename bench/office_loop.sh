#!/usr/bin/env bash
# Runs tests again and again, each round on fresh test offices and a fresh
# scheduler, and counts the rounds with a failure, a hang (a test at its time
# limit), a crash, or an office or scheduler left behind after stop_services.
# Not part of the suite: it shows that the suite ends cleanly and does not
# depend on the machine's speed.
#
# Usage: bench/office_loop.sh [--whole] [--busy] BUILD_DIR [ROUNDS] [LOG_DIR]
#   --whole  the whole suite as scripts/test runs it (default: the office
#            tests of test_app, test_sheet and test_platform)
#   --busy   one busy loop per core for the whole run, started and ended here
set -uo pipefail
whole=0 busy=0
while [ $# -gt 0 ]; do
  case $1 in
    --whole) whole=1 ;;
    --busy) busy=1 ;;
    *) break ;;
  esac
  shift
done
cd "$(dirname "$0")/.."
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-30}
logs=${3:-$build/office-loop}
mkdir -p "$logs"
. scripts/services.sh

if [ $whole -eq 1 ]; then
  select=() jobs=$(nproc) limit=600 outer=3600
else
  # ctest numbers of the tests of the three office programs.
  numbers=$(cd "$build" && ctest --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys, os
tests = json.load(sys.stdin)["tests"]
wanted = {"test_app", "test_sheet", "test_platform"}
print(",".join(str(i + 1) for i, t in enumerate(tests)
               if os.path.basename(t.get("command", [""])[0]) in wanted))')
  [ -n "$numbers" ] || { echo "no office tests in $build" >&2; exit 2; }
  select=(-I "0,0,0,$numbers") jobs=8 limit=300 outer=1500
fi

busy_pids=()
stop_busy() {
  local p
  for p in "${busy_pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  for p in "${busy_pids[@]:-}"; do [ -n "$p" ] && wait "$p" 2>/dev/null; done
  busy_pids=()
}
runner=
# Interrupted, it ends the round's runner, the busy loops and the services.
trap '[ -n "$runner" ] && kill -TERM -- "-$runner" 2>/dev/null; stop_busy; stop_services >/dev/null 2>&1' EXIT
trap 'exit 143' TERM INT
if [ $busy -eq 1 ]; then
  for _ in $(seq "$(nproc)"); do
    (exec </dev/null >/dev/null 2>&1; while :; do :; done) &
    busy_pids+=($!)
  done
  echo "busy: ${#busy_pids[@]} loops, one per core"
fi

# Processes that a round's offices, scheduler or tests left: they carry its
# office folder in their environment.
left_behind() {  # office_dir
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "QUARVEL_TEST_OFFICE_DIR=$1" && echo "${p#/proc/}"
  done
}

passed=0 failed=0 hung=0 crashed=0 leftover=0 seconds_all=0
for round in $(seq 1 "$rounds"); do
  log=$logs/round-$round.log
  began=$(date +%s)
  start_services >"$log" 2>&1
  dir=$QUARVEL_TEST_OFFICE_DIR
  # The outer limit catches a runner stuck on a pipe past every test's own.
  # In a process group of its own, waited for so that a signal reaches the traps at once.
  setsid bash -c 'cd "$1" && shift && exec timeout "$@"' _ "$build" "$outer" \
    ctest -j "$jobs" --timeout "$limit" --output-on-failure "${select[@]}" >>"$log" 2>&1 &
  runner=$!
  wait "$runner"
  rc=$?
  runner=
  stop_services >>"$log" 2>&1
  # What this shell starts from here on must not look like the round's.
  unset QUARVEL_UNO_PIPE QUARVEL_UNO_PROFILE QUARVEL_TEST_UNO_PIPE_DE QUARVEL_TEST_UNO_PROFILE_DE \
    QUARVEL_TEST_OFFICE_DIR CUPS_SERVER QUARVEL_TEST_PRINT_OUT
  sleep 2
  stray=$(left_behind "$dir")
  if [ -n "$stray" ]; then
    leftover=$((leftover + 1))
    echo "left behind: $(ps -o pid=,comm= -p "$(echo $stray | tr ' ' ,)" | tr '\n' ' ')" >>"$log"
    for p in $stray; do kill -KILL "$p" 2>/dev/null; done
  fi
  seconds=$(($(date +%s) - began))
  seconds_all=$((seconds_all + seconds))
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
  echo "round $round: $verdict$([ -n "$stray" ] && echo ', office or scheduler left behind'), ${seconds} s ($(grep -o 'tests passed.*' "$log" | tail -n1))"
  [ "$verdict" = passed ] || grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception)\)' "$log" | sed 's/^/    /'
done
stop_busy
echo "$rounds rounds: $passed passed, $failed failed, $hung hung, $crashed crashed, $leftover left an office or scheduler behind; $((seconds_all / rounds)) s a round"
[ $((failed + hung + crashed + leftover)) -eq 0 ]
