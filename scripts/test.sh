#!/usr/bin/env bash
# Installs what is missing, builds TESSARIN and runs every test:
#  1. the full build and all tests (windows on the offscreen platform);
#  2. the plain C++ tests again under the address and undefined-behaviour sanitizers;
#  3. each fuzz target for a bounded time (a crash fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
bash scripts/build.sh build
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

echo "== sanitizers"
bash scripts/build.sh build-asan -DTESSARIN_SANITIZE=ON -DTESSARIN_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900

echo "== fuzzing"
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DTESSARIN_FUZZ=ON \
  -DTESSARIN_BUILD_UI=OFF -DTESSARIN_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzz_seconds=${FUZZ_SECONDS:-20}
for f in build-fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "-- $name (${fuzz_seconds}s)"
  "$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -print_final_stats=0 "$corpus" > "build-fuzz/$name.log" 2>&1 \
    || { tail -n 60 "build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
  rm -rf "$corpus"
done

echo "== all tests passed"
