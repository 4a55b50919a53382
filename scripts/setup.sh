#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the application when it exists.
# The build directory is the one ./scripts/test.sh uses, so running both builds only once. It uses
# every core unless LUMIVANE_JOBS says how many.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${LUMIVANE_JOBS:-$(nproc)}"
if [ -x build/Lumivane ]; then
  exec build/Lumivane "$@"
fi
echo "Built the engine library, its tests and benchmarks; the application is not part of this build yet."
