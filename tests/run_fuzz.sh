#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEEDS LIMIT WORK: fuzzes from a copy of the seeds; a crash, leak, timeout or
# broken rule fails, and the input that caused it is kept beside WORK.
# LIMIT is a number of seconds, or runs=N for N executions; TARNWICK_FUZZ_LIMIT, when set, takes
# its place. CI's ctest run keeps its bounded time; a deep run is made by hand, e.g.
#   tests/run_fuzz.sh build-fuzz/tests/engine/engine_archive_fuzz \
#       tests/engine/fuzz_seeds/archive_fuzz runs=10000000 /tmp/deep/archive
set -eu
fuzzer=$1 seeds=$2 limit=${TARNWICK_FUZZ_LIMIT:-$3} work=$4
case "$limit" in
    runs=*) bound=(-runs="${limit#runs=}") ;;
    *[!0-9]* | "") echo "run_fuzz.sh: LIMIT must be seconds or runs=N, not '$limit'" >&2; exit 2 ;;
    *) bound=(-max_total_time="$limit") ;;
esac
rm -rf "$work.corpus" "$work.tmp"
mkdir -p "$work.corpus" "$work.tmp"
# The harnesses' scratch files stay beside the run, even when a finding ends it.
export TMPDIR=$work.tmp
cp -r "$seeds"/. "$work.corpus"/
exec "$fuzzer" "${bound[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work-" "$work.corpus"
