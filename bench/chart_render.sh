#!/usr/bin/env bash
# The clipboard bitmap (3600 x 2700) of three charts: our render step beside
# matplotlib drawing the same data with the same primitives, each chart in a
# process of its own (for its peak RSS); then our PNG encoding and hand-over
# apart. Two tables from the same run: on all cores, then both programs
# pinned to one core (taskset -c ${CPU:-last core}).
# Needs a build with -DQUARVEL_BENCH=ON in ${BUILD:-build}/.
# With OFFICE=1 a test office is started and the hand-over to it timed too.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cpu=${CPU:-$(($(nproc) - 1))}
if [ "${OFFICE:-0}" = 1 ]; then
  . scripts/services.sh
  trap stop_services EXIT
  start_services
fi
declare -A name=([a]="70 columns, 1 series" [b]="60 rows x 5 line series" [c]="500 rows x 25 line series")

tabelle() {
  printf '| chart | ours ms | matplotlib ms | ratio | ours peak RSS MB | matplotlib peak RSS MB | PNG encoding ms | PNG KB | to Qt ms | to office ms |\n'
  printf '|---|---|---|---|---|---|---|---|---|---|\n'
  for c in a b c; do
    read -r _ render png qt office rss bytes < <("$@" "$build/bench/bench_chart_render" "$c" 2>/dev/null)
    read -r _ mpl mplrss < <("$@" /usr/bin/python3 bench/chart_render_matplotlib.py "$c")
    ratio=$(awk -v a="$mpl" -v b="$render" 'BEGIN { printf "%.1f", a / b }')
    [ "$office" = "-1.0" ] && office="-"
    printf '| (%s) %s | %s | %s | %s | %s | %s | %s | %d | %s | %s |\n' "$c" "${name[$c]}" "$render" "$mpl" "$ratio" \
      "$rss" "$mplrss" "$png" "$((bytes / 1024))" "$qt" "$office"
  done
}

printf 'All cores (%s), load average %s\n\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
tabelle env
printf '\nPinned to core %s (taskset), load average %s\n\n' "$cpu" "$(cut -d' ' -f1-3 /proc/loadavg)"
tabelle taskset -c "$cpu"
