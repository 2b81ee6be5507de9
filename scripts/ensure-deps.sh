#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; "fuzz" adds
# what the fuzz build needs, "bench" what the benchmark program needs.
set -euo pipefail

missing=()
need() {  # need PACKAGE TEST...
    local package=$1
    shift
    if ! "$@" >/dev/null 2>&1; then
        missing+=("$package")
    fi
}
need cmake command -v cmake
need ninja-build command -v ninja
need g++ command -v g++
need make command -v make
need libgtest-dev test -e /usr/include/gtest/gtest.h
need nlohmann-json3-dev test -e /usr/include/nlohmann/json.hpp
need libreadline-dev test -e /usr/include/readline/readline.h
# The fuzz build: clang with libFuzzer's runtime.
if [ "${1:-}" = fuzz ]; then
    need clang command -v clang++
    need libclang-rt-14-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
fi
# The optimised build carries the benchmark program.
if [ "${1:-}" = bench ]; then
    need libbenchmark-dev test -e /usr/include/benchmark/benchmark.h
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}" >&2
    echo "run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
