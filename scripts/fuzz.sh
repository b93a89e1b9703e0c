#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time; fails on the first crash.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build dir}; seconds=${2:-60}
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets built"; exit 0; fi
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus=$build/corpus/$name; mkdir -p "$corpus"
  seeds=tests/fuzz/corpus/${name#fuzz_}
  echo "fuzz: $name for ${seconds}s"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$build/$name-")
  if [ -d "$seeds" ]; then "$t" "${args[@]}" "$corpus" "$seeds" >"$build/$name.log" 2>&1 || { tail -50 "$build/$name.log"; echo "fuzz: $name FAILED"; exit 1; }
  else "$t" "${args[@]}" "$corpus" >"$build/$name.log" 2>&1 || { tail -50 "$build/$name.log"; echo "fuzz: $name FAILED"; exit 1; }
  fi
done
echo "fuzz: all targets ran clean"
