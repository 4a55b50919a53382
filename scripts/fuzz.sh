#!/usr/bin/env bash
# Builds the libFuzzer programs in build-fuzz and runs one target.
#   ./scripts/fuzz.sh TARGET [SECONDS] [WORKERS] [extra libFuzzer flags...]
# TARGET is a folder name under fuzz/corpus (e.g. KroZDIB). New inputs go to
# build-fuzz/corpus/TARGET, findings to build-fuzz/artifacts/TARGET/; copy a finding's
# reproducer into fuzz/corpus/TARGET once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 ]]; then
  echo "usage: $0 TARGET [SECONDS] [WORKERS] [libFuzzer flags...]" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=${2:-600}
workers=${3:-$(nproc)}
shift $(( $# < 3 ? $# : 3 ))
if [[ ! -d fuzz/corpus/$target ]]; then
  echo "no fuzz target '$target'" >&2
  exit 2
fi

# clang and its libFuzzer runtime come from Debian's packages.
runtime() { [[ -f "$(clang --print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]]; }
if ! command -v clang >/dev/null || ! runtime; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y clang libclang-rt-dev
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVANE_FUZZ=ON -DLUMIVANE_TESTS=OFF -DLUMIVANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 16 ? $(nproc) : 16 ))" --target "fuzz_$target"

mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
exec "$build/fuzz/fuzz_$target" -fork="$workers" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/$target/" "$@" "$build/corpus/$target" "fuzz/corpus/$target"
