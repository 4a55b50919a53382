#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config
  # libraries the engine calls
  libsqlite3-dev libpng-dev zlib1g-dev libbz2-dev libboost-regex-dev libexpat1-dev libexempi-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  liblcms2-dev  # tests use Little CMS 2 as the reference for the CIE colour arithmetic
  # independent tools the tests check our readers and writers against
  bzip2 libimage-exiftool-perl libjpeg-turbo-progs libtiff-tools pngcheck imagemagick
  # a comma-decimal locale, so tests can prove numbers stay in the C locale
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
