#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEEDS SECONDS WORK: fuzzes from a copy of the seeds for a bounded time;
# a crash, leak or timeout fails, and the input that caused it is kept beside WORK.
set -eu
fuzzer=$1 seeds=$2 seconds=$3 work=$4
rm -rf "$work.corpus"
mkdir -p "$work.corpus"
cp -r "$seeds"/. "$work.corpus"/
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work-" "$work.corpus"
