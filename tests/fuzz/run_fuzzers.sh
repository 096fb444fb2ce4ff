#!/usr/bin/env bash
# Runs each fuzz target for $FUZZ_SECONDS seconds (default 60) over the seed corpus; fails
# on the first crash, hang or out-of-memory. Inputs go up to 1 MiB, enough for shapes of
# millions of edges once compressed; a movie within the engine's bounds takes a few hundred
# MB, so 1.5 GB (with the sanitizers' overhead) is out of memory. Usage: run_fuzzers.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run_fuzzers.sh BUILD_DIR}
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/kvadrik-runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}

# New inputs found go to a scratch copy, so the committed corpus stays as it is.
mkdir -p "$work/seeds"
cp "$here"/corpus/* "$work/seeds/"
mkdir -p "$work/scripts"
cp "$here"/scripts/* "$work/scripts/"
"$build/tests/fuzz/fuzz_seeds" "$work/seeds" "$work/scripts"

for target in fuzz_container fuzz_render fuzz_avm1; do
    echo "== $target for ${seconds}s"
    mkdir -p "$work/$target"
    seeds="$work/seeds"
    [ "$target" = fuzz_avm1 ] && seeds="$work/scripts"
    "$build/tests/fuzz/$target" "$work/$target" "$seeds" \
        -max_total_time="$seconds" -timeout=60 -rss_limit_mb=1536 -malloc_limit_mb=1024 -max_len=1048576 \
        -artifact_prefix="$artifacts/$target-" -print_final_stats=1
done
echo "fuzzing passed"
