#!/usr/bin/env bash
# The PDF and text-file roads on 7048 rows (111 pages) against their peers:
# soffice --convert-to pdf of the same text with its own profile, and iconv
# plus sed for Windows-1252 with CR LF. One run each: wall time, peak memory.
# Needs a build with -DQUARVEL_BENCH=ON in build/ (or BUILD=dir).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_ausgabe" quelle "$work/quelle.txt"
messen() { /usr/bin/python3 bench/messen.py "$@"; }

messen "PDF road" "$build/bench/bench_ausgabe" pdf "$work/road.pdf"
messen "soffice --convert-to pdf" bash -c "soffice --headless --norestore \
  '-env:UserInstallation=file://$work/profil' --convert-to pdf --outdir '$work/soffice' '$work/quelle.txt' >/dev/null 2>&1"
echo "pages: road $(pdfinfo "$work/road.pdf" | awk '/^Pages/{print $2}'), soffice $(pdfinfo "$work/soffice/quelle.pdf" | awk '/^Pages/{print $2}')"

messen "text-file road" "$build/bench/bench_ausgabe" text "$work/road.txt"
messen "iconv + sed" bash -c "iconv -f UTF-8 -t WINDOWS-1252 '$work/quelle.txt' | sed 's/\$/\r/' > '$work/peer.txt'"
cmp "$work/road.txt" "$work/peer.txt" && echo "text files identical"
