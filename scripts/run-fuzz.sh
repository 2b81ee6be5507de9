#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed number of executions, starting from
# its corpus in fuzz/corpus/<target>/. New inputs go to a scratch folder, so the tree's
# corpus changes only when someone copies a finding into it. Stops at the first finding.
set -euo pipefail
build=$1
runs=$2
root=$(cd "$(dirname "$0")/.." && pwd)
scratch="$build/fuzz-work"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    corpus="$root/fuzz/corpus/$name"
    mkdir -p "$corpus" "$scratch/$name"
    echo "== $name: $runs runs from $(find "$corpus" -type f | wc -l) corpus files"
    if ! "$target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus" >"$build/fuzz-$name.log" 2>&1; then
        echo "** $name found a fault; the input is in $artifacts, the log in $build/fuzz-$name.log:"
        tail -n 40 "$build/fuzz-$name.log"
        status=1
        break
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz-$name.log" | tr '\n' ' '
    echo
done
exit $status
