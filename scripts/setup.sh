#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need (only those
# missing), then configures and builds.
#   scripts/setup.sh          the program and its libraries, in build/
#   scripts/setup.sh --tests  everything with the tests, sanitized, in build-tests/
#   scripts/setup.sh --fuzz   the libFuzzer harnesses (clang), sanitized, in build-fuzz/
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    locales libjemalloc-dev
    libosmesa6-dev libglu1-mesa-dev libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
    qt6-base-dev libqt6opengl6-dev libxcb1-dev libgl1-mesa-dri xvfb xauth
    libcurl4-openssl-dev ca-certificates python3
    libgsf-1-dev
    libpng-dev libjpeg62-turbo-dev libgif-dev
    xdg-utils
)
# The picture tests decode what the writers wrote with an independent reader;
# the scene-export tests hand their files to the scenes' own readers.
if [ "${1:-}" = "--tests" ]; then
    packages+=(python3-pil povray povray-includes view3dscene)
fi
# Only the fuzz build uses clang, its libFuzzer and the coverage tools.
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev llvm)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-format tests run under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

if [ "${1:-}" = "--fuzz" ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_FUZZ=ON \
        -DZYL_TESTS=OFF >/dev/null
    cmake --build build-fuzz
elif [ "${1:-}" = "--tests" ]; then
    cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DZYL_SANITIZE=ON -DZYL_TESTS=ON >/dev/null
    cmake --build build-tests
else
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_TESTS=OFF -DZYL_BENCHMARKS=ON >/dev/null
    cmake --build build
fi
