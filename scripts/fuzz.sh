#!/usr/bin/env bash
# Runs every libFuzzer target in build/fuzz for FUZZ_SECONDS (default 60) with
# FUZZ_WORKERS processes each (default 2), on a corpus that grows under
# build/fuzz/corpus/<reader>, and prints the executions per target and in all.
# A crash leaves its input in build/fuzz/crashes/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
workers=${FUZZ_WORKERS:-2}
out=build/fuzz
mkdir -p "$out/crashes" "$out/logs"

# target  corpus-and-dictionary name
targets=(
  "TemplateLoaderFuzz template"
  "RemoteConfigFuzz remote_config"
  "KeyFileFuzz key_file"
  "SaveValueFuzz save_value"
  "CommandLineFuzz command_line"
)

pids=()
for entry in "${targets[@]}"; do
  read -r target name <<<"$entry"
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  for ((w = 0; w < workers; ++w)); do
    "$out/$target" "$corpus" -dict="tests/fuzz/$name.dict" -max_total_time="$seconds" -timeout=120 \
      -rss_limit_mb=2048 -artifact_prefix="$out/crashes/$target-" -print_final_stats=1 \
      >"$out/logs/$target-$w.log" 2>&1 &
    pids+=($!)
  done
done

failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done

total=0
for entry in "${targets[@]}"; do
  read -r target name <<<"$entry"
  runs=0
  for log in "$out/logs/$target"-*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=$((runs + ${n:-0}))
  done
  total=$((total + runs))
  printf '%-20s %12d executions\n' "$target" "$runs"
done
printf '%-20s %12d executions in %d s\n' "all" "$total" "$seconds"
if ((failed)); then
  echo "fuzz: a target failed; inputs in $out/crashes, logs in $out/logs" >&2
  exit 1
fi
