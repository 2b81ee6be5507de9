#!/usr/bin/env bash
# Installs the demo drive under BUILD_DIR/demo (drive c is BUILD_DIR/demo/c): the fixed
# folders c:\Melgrun\trace and c:\Melgrun\alc, the add-in module as
# c:\vostrakel\vostrakel.dll with its text folder, and the example files of
# examples/drive/, which mirrors drive c. The drive is made afresh at each run, so
# models saved by an earlier demo do not linger.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: install-demo.sh BUILD_DIR" >&2
    exit 2
fi
build=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
module="$build/libvostrakel.so"
if [ ! -f "$module" ]; then
    echo "install-demo.sh: $module is missing; build the target vostrakel first" >&2
    exit 1
fi

demo="$build/demo"
drive="$demo/c"
rm -rf -- "$demo"
mkdir -p -- "$drive/Melgrun/trace" "$drive/Melgrun/alc" "$drive/vostrakel"
cp -- "$module" "$drive/vostrakel/vostrakel.dll"
cp -R -- "$source_dir/text" "$drive/vostrakel/text"
if [ -d "$source_dir/examples/drive" ]; then
    cp -R -- "$source_dir/examples/drive/." "$drive/"
fi
echo "demo drive installed: $drive"
