#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the application when it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/Lumivane ]; then
  exec build/Lumivane "$@"
fi
echo "Built the engine library; the application is not part of this build yet."
