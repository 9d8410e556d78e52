#!/usr/bin/env bash
# Runs one fuzz target for a bounded time over a scratch copy of its seeds, so that the seeds in
# the repo never change; an input that breaks the target is kept in the artifact folder.
# Usage: run_fuzz_target.sh TARGET SECONDS ARTIFACT_DIR DICTIONARY|- SEED_PATH...
# For long runs (scripts/run-fuzz.sh) these override the defaults:
#   ORV_FUZZ_SECONDS    seconds per process
#   ORV_FUZZ_PROCESSES  processes run side by side over one corpus (default 1)
#   ORV_FUZZ_CORPUS     a folder that keeps the grown corpus between runs (default: scratch)
set -uo pipefail
target=$1
seconds=${ORV_FUZZ_SECONDS:-$2}
artifacts=$3
dictionary=$4
shift 4
name=$(basename "$target")
processes=${ORV_FUZZ_PROCESSES:-1}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
corpus=${ORV_FUZZ_CORPUS:+$ORV_FUZZ_CORPUS/$name}
corpus=${corpus:-$scratch/corpus}
mkdir -p "$corpus" "$artifacts"
for seeds in "$@"; do find "$seeds" -type f -exec cp -n -t "$corpus" {} +; done

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/$name-")
[ "$dictionary" = - ] || options+=(-dict="$dictionary")

status=0
for p in $(seq "$processes"); do
  "$target" "${options[@]}" "$corpus" >"$scratch/log.$p" 2>&1 &
done
for job in $(jobs -p); do wait "$job" || status=1; done

executions=0
for p in $(seq "$processes"); do
  count=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$scratch/log.$p")
  executions=$((executions + ${count:-0}))
  [ "$status" -eq 0 ] || { echo "--- process $p"; tail -n 60 "$scratch/log.$p"; }
done
echo "fuzz $name: $executions executions in ${seconds} s x $processes process(es), corpus $(ls "$corpus" | wc -l) inputs"
[ "$status" -eq 0 ] && [ "$executions" -gt 0 ]
