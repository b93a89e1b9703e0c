#!/usr/bin/env bash
# What a visit downloads: the page's files as built and gzipped (what a server sends compressed).
set -euo pipefail
dir=${1:-build/web}
total=0; total_gz=0
for f in "$dir"/tamblerox.wasm "$dir"/tamblerox.js "$dir"/tamblerox.data "$dir"/index.html; do
  [ -f "$f" ] || { echo "web-size: $f is missing" >&2; exit 1; }
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  awk -v n="$(basename "$f")" -v r="$raw" -v g="$gz" 'BEGIN { printf "  %-16s %8.2f MB   gzip %6.2f MB\n", n, r / 1048576, g / 1048576 }'
  total=$((total + raw)); total_gz=$((total_gz + gz))
done
awk -v r="$total" -v g="$total_gz" 'BEGIN { printf "web page: %.2f MB, %.2f MB gzipped (aim: at most 8 MB)\n", r / 1048576, g / 1048576 }'
