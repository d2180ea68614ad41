#!/usr/bin/env bash
# Installs what is missing, checks that no library includes one above it,
# builds, and runs the whole test suite twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
# End-to-end tests run the real client under a virtual display. Last, the
# libFuzzer targets are built with clang and each runs a short smoke session.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
jobs="$(nproc)"
# A clean build compiles sources in batches of eight (one compiler run each):
# most of a compile is the shared headers.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)

# Only the fuzz targets are built in their folder; crash inputs land there.
run_fuzz_smoke() {
  local dir="$root/build-fuzz"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DZY_FUZZ=ON -DZY_BUILD_TESTS=OFF -DZY_BUILD_BENCH=OFF "${unity[@]}" \
    >/dev/null
  cmake --build "$dir" -j"$jobs" --target zy_fuzz_file_io zy_fuzz_zip_bin zy_fuzz_scene_records \
    zy_fuzz_texture zy_fuzz_client_datagram zy_fuzz_binary_readers zy_fuzz_visual_file \
    zy_fuzz_world_file zy_fuzz_particle_file zy_fuzz_font_file zy_fuzz_server_datagram zy_fuzz_script_text zy_fuzz_server_script \
    zy_fuzz_wave_reader zy_fuzz_ogg_decoder \
    zy_fuzz_seeds
  local corpus
  corpus="$(mktemp -d)"
  "$dir/tests/fuzz/zy_fuzz_seeds" "$corpus"
  local status=0
  "$dir/tests/fuzz/zy_fuzz_file_io" -runs=5000 -artifact_prefix="$dir/" "$corpus/file_io" || status=$?
  if [ "$status" -eq 0 ]; then
    "$dir/tests/fuzz/zy_fuzz_zip_bin" -runs=5000 -artifact_prefix="$dir/" \
      -dict="$root/tests/fuzz/zip.dict" "$corpus/zip_bin" || status=$?
  fi
  if [ "$status" -eq 0 ]; then
    "$dir/tests/fuzz/zy_fuzz_scene_records" -runs=5000 -artifact_prefix="$dir/" \
      "$corpus/scene_records" || status=$?
  fi
  if [ "$status" -eq 0 ]; then
    "$dir/tests/fuzz/zy_fuzz_texture" -runs=5000 -artifact_prefix="$dir/" \
      "$corpus/texture" || status=$?
  fi
  for target in client_datagram binary_readers visual_file world_file particle_file font_file server_datagram \
    wave_reader ogg_decoder; do
    if [ "$status" -eq 0 ]; then
      "$dir/tests/fuzz/zy_fuzz_$target" -runs=5000 -artifact_prefix="$dir/" \
        "$corpus/$target" || status=$?
    fi
  done
  # Script texts: a stall (over 10 s for one input) or a blow-up (over 2 GB)
  # is a finding too; two minutes at most each, however slow the inputs get.
  for target in script_text server_script; do
    if [ "$status" -eq 0 ]; then
      "$dir/tests/fuzz/zy_fuzz_$target" -runs=5000 -artifact_prefix="$dir/" \
        -dict="$root/tests/fuzz/script.dict" -timeout=10 -rss_limit_mb=2048 -max_total_time=120 \
        "$corpus/$target" || status=$?
    fi
  done
  rm -rf "$corpus"
  return "$status"
}

run_suite() {
  local dir="$1"
  (cd "$root/$dir" &&
   xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
     ctest --output-on-failure -j"$jobs" --timeout 300)
}

# Each stage's time is printed at the end, also when a stage fails.
stage_times=()
stage_name=""
stage_start=$SECONDS
run_start=$SECONDS
stage() {
  [ -n "$stage_name" ] && stage_times+=("$(printf '%5ds  %s' $((SECONDS - stage_start)) "$stage_name")")
  stage_name="$1"
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}
print_stage_times() {
  local status=$?
  stage ""
  echo "== stage times"
  printf '%s\n' "${stage_times[@]}"
  printf '%5ds  total\n' $((SECONDS - run_start))
  return $status
}
trap print_stage_times EXIT

stage "layer check"
bash "$root/tools/check-layers.sh" "$root"

stage "build (RelWithDebInfo)"
# Tests and benchmarks on explicitly: the demo command builds this folder without them.
"$root/tools/build.sh" build -DZY_BUILD_TESTS=ON -DZY_BUILD_BENCH=ON "${unity[@]}"
stage "tests"
run_suite build

stage "build (AddressSanitizer + UndefinedBehaviorSanitizer)"
# -O1 with light debug info: what sanitizer reports need, and a quicker build.
# Unit test executables run whole there: a sanitized process starts slowly.
"$root/tools/build.sh" build-asan -DZY_SANITIZE=ON -DZY_BUILD_TESTS=ON -DZY_BUILD_BENCH=OFF \
  -DZY_TESTS_WHOLE_BINARIES=ON \
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "${unity[@]}"
stage "tests (sanitizers)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

stage "fuzz targets (smoke runs)"
run_fuzz_smoke
