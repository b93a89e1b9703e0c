#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, up to JOBS at once (each on its own
# core, for its full time); fails if any target crashes. Seeds come from tests/fuzz/corpus/<name>.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
build=${1:?build dir}; seconds=${2:-60}; jobs=${3:-$(nproc)}
shopt -s nullglob
targets=()
for t in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$t" ] && [ -f "$t" ] && targets+=("$t")
done
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets built"; exit 0; fi

# One target: its exit status goes to <build>/<name>.status, its output to <build>/<name>.log.
run_one() {
  local t=$1 name; name=$(basename "$t")
  local corpus=$build/corpus/$name seeds=tests/fuzz/corpus/${name#fuzz_}
  mkdir -p "$corpus"
  local dirs=("$corpus"); [ -d "$seeds" ] && dirs+=("$seeds")
  local status=0
  "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$build/$name-" "${dirs[@]}" >"$build/$name.log" 2>&1 || status=$?
  echo "$status" >"$build/$name.status"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $(basename "$t") for ${seconds}s"
  rm -f "$build/$(basename "$t").status"
  run_one "$t" &
done
wait

failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  status=$(cat "$build/$name.status" 2>/dev/null || echo "no status")
  if [ "$status" != 0 ]; then
    tail -50 "$build/$name.log"
    echo "fuzz: $name FAILED ($status)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: all targets ran clean"
exit "$failed"
