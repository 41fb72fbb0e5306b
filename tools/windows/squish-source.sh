#!/usr/bin/env bash
# Unpacks Debian's libsquish source package into a cache outside the checkout and prints the
# folder. The Windows build compiles those sources with its cross compiler
# (-DHUEFORGE_SQUISH_SOURCE=FOLDER), as it does GoogleTest's; a machine fetches them once.
#   tools/windows/squish-source.sh   prints the folder of the unpacked sources
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=debian-sources.sh
. "$here/tools/windows/debian-sources.sh"
ensure_deb_src libsquish

version=$(apt-cache showsrc libsquish | awk '/^Version:/ { print $2; exit }')
cache="${XDG_CACHE_HOME:-$HOME/.cache}/hueforge"
folder="$cache/libsquish-$version"
if [ -f "$folder/.complete" ]; then
    echo "$folder"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/libsquish-fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "squish-source: fetching Debian's libsquish $version source" >&2
apt-get source --download-only -qq "libsquish=$version" >/dev/null
dpkg-source --no-check -x ./*.dsc source >/dev/null
rm -rf "$folder"
mv source "$folder"
touch "$folder/.complete"
echo "$folder"
