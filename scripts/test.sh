#!/usr/bin/env bash
# Installs what the build needs, builds everything with the tests and runs the whole suite.
# LUMIVANE_SANITIZER=asan or tsan builds and runs the suite under that sanitizer instead, in a
# build directory of its own. Arguments go to ctest: `./scripts/test.sh -L concurrency` runs the
# concurrency tests only. Builds and tests use every core unless LUMIVANE_JOBS says how many.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh

build=build
flags=()
case "${LUMIVANE_SANITIZER:-}" in
  "") ;;
  asan) build=build-asan; flags=(-DLUMIVANE_ASAN=ON -DLUMIVANE_BENCH=OFF) ;;
  tsan) build=build-tsan; flags=(-DLUMIVANE_TSAN=ON -DLUMIVANE_BENCH=OFF) ;;
  *) echo "unknown LUMIVANE_SANITIZER '${LUMIVANE_SANITIZER}'" >&2; exit 2 ;;
esac

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}"
cmake --build "$build" -j "${LUMIVANE_JOBS:-$(nproc)}"
cd "$build"
ctest -j "${LUMIVANE_JOBS:-$(nproc)}" --output-on-failure --timeout 600 "$@"
