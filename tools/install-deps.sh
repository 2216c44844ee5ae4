#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need that this Debian 12 machine lacks.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libbullet-dev
    libopenal-dev
    clang-format
    clang libclang-rt-14-dev
    libsdl2-dev libepoxy-dev libstb-dev libfreetype-dev fonts-dejavu-core
    xvfb xauth libgl1-mesa-dri mesa-utils
    libboost-dev libssl-dev libsqlite3-dev libpq-dev libsodium-dev postgresql-15 wrk curl clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        sudo=sudo
    else
        sudo=
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
