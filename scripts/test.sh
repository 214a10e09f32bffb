#!/usr/bin/env bash
# Installs what is missing, builds TESSARIN and runs every test:
#  1. the full build and all tests (windows on the offscreen platform);
#  2. the plain C++ tests again under the address and undefined-behaviour sanitizers;
#  3. each fuzz target for a bounded time (a crash fails the run).
# Each step runs with TMPDIR a fresh empty folder, and fails when its tests
# leave anything there, or anything new in /tmp under their own names.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# This script's own scratch space (the steps' TMPDIR, fuzz corpora), removed
# however the script ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What sits in /tmp under the names the tests and fuzz targets give their
# files and folders: a path that does not go through TMPDIR lands there.
own_in_tmp() {
  { find /tmp -mindepth 1 -maxdepth 1 \( -name 'tessarin*' -o -name 'presets*' -o -name '*_tests-*' \
      -o -name 'qt_temp.*' -o -name '*_fuzz*' \) -printf '%f\n' 2>/dev/null || true; } | sort
}

# leaving_nothing STEP COMMAND…: runs COMMAND with TMPDIR a fresh empty
# folder; fails, listing what, when anything is left in that folder or new in
# /tmp under the tests' names.
leaving_nothing() {
  local step=$1
  shift
  local tmp="$scratch/tmp-$step"
  mkdir "$tmp"
  own_in_tmp > "$scratch/before-$step"
  TMPDIR="$tmp" "$@"
  local left new
  left=$(cd "$tmp" && find . -mindepth 1 -maxdepth 2 | sort | head -n 40)
  new=$(own_in_tmp | comm -13 "$scratch/before-$step" -)
  if [ -n "$left" ] || [ -n "$new" ]; then
    echo "$step left files behind:"
    [ -z "$left" ] || echo "$left" | sed "s|^\./|  in TMPDIR: |"
    [ -z "$new" ] || echo "$new" | sed "s|^|  in /tmp: |"
    exit 1
  fi
  rm -rf "$tmp"
}

echo "== build and test"
bash scripts/build.sh build
leaving_nothing tests ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

echo "== sanitizers"
bash scripts/build.sh build-asan -DTESSARIN_SANITIZE=ON -DTESSARIN_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  leaving_nothing sanitizers ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 900

echo "== fuzzing"
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DTESSARIN_FUZZ=ON \
  -DTESSARIN_BUILD_UI=OFF -DTESSARIN_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzz_seconds=${FUZZ_SECONDS:-20}
# fuzz TARGET: runs it on a copy of its corpus; a crash fails the run.
fuzz() {
  local f=$1 name
  name=$(basename "$f")
  local corpus="$scratch/corpus-$name"
  mkdir "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "-- $name (${fuzz_seconds}s)"
  "$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=4096 -print_final_stats=0 "$corpus" > "build-fuzz/$name.log" 2>&1 \
    || { tail -n 60 "build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
  rm -rf "$corpus"
}
for f in build-fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  leaving_nothing "$(basename "$f")" fuzz "$f"
done

echo "== all tests passed"
