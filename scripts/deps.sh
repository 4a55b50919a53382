#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# On a machine that has just booted the package manager may still be busy: we wait for its lock.
set -euo pipefail

packages=(
  # the toolchain: CMakeLists.txt, with ccache as its compiler launcher
  g++ cmake ninja-build ccache
  # libraries CMakeLists.txt finds and links into the engine
  libsqlite3-dev libpng-dev zlib1g-dev libbz2-dev libboost-regex-dev
  # tests/CMakeLists.txt and bench/CMakeLists.txt
  libgtest-dev libbenchmark-dev
  # Little CMS 2 and pkg-config to find it: the engine's ColorSync stand-in and the colour tests
  liblcms2-dev pkg-config
  # transicc: the ICC profile tests convert through the profiles we write
  liblcms2-utils
  # the bzip2 tool: the bzip2 decompression tests compare against its streams
  bzip2
  # exiftool: the Photoshop head, image resource and IPTC tests compare against its listing
  libimage-exiftool-perl
  # tiffdump: the image file directory tests read the directories we write back through it
  libtiff-tools
  # ImageMagick's convert: the BMP tests read the BMP files it writes
  imagemagick
  # cairo: the Core Graphics and HIShape stand-ins draw with it; ICU: KroMCocoa::CompareString
  libcairo2-dev libicu-dev
  # pango over FreeType and fontconfig: the Core Text stand-in lays out and measures text with
  # them; the DejaVu fonts are the ones the text tests pin
  libpango1.0-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # de_DE.UTF-8 below: the number formatting tests prove numbers stay in the C locale
  locales
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# apt-get with the package manager's locks waited for, up to ten minutes: dpkg's lock through its
# own timeout, the package lists' lock (which that timeout does not cover) by trying again.
apt_get() {
  local deadline=$((SECONDS + 600)) err status
  err=$(mktemp)
  while true; do
    status=0
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$err" || status=$?
    if ((status == 0)) || ! grep -q "Could not get lock" "$err" || ((SECONDS >= deadline)); then
      break
    fi
    sleep 5
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
