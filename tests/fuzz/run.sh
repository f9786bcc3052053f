#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time, then replays the kept regression inputs.
# Usage: tests/fuzz/run.sh [seconds per target, default 10]
# A new finding leaves its input in build/fuzz/findings/<target>/ and fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SECONDS_EACH="${1:-10}"
BIN="$ROOT/build/fuzz"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
for target in scene data_asset prefs progress input_session action_map; do
  exe="$BIN/fuzz_$target"
  seeds="$ROOT/tests/fuzz/corpus/$target"
  # New inputs the fuzzer finds go to a scratch copy: the checked-in seeds stay small.
  work="$BIN/corpus/$target"
  findings="$BIN/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== fuzz $target (${SECONDS_EACH}s) =="
  if ! "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -dict="$ROOT/tests/fuzz/json.dict" \
      -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$seeds" 2>"$BIN/fuzz_$target.log"; then
    echo "fuzz $target found a fault; input in $findings:" >&2
    tail -n 60 "$BIN/fuzz_$target.log" >&2
    status=1
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BIN/fuzz_$target.log" | tail -n 2 || true
  regressions="$ROOT/tests/fuzz/regressions/$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== replay $target regressions =="
    if ! "$exe" -runs=1 "$regressions"/* >"$BIN/replay_$target.log" 2>&1; then
      echo "a kept regression input of $target fails again:" >&2
      tail -n 60 "$BIN/replay_$target.log" >&2
      status=1
    fi
  fi
done
exit $status
