#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (DLLs, MinGW-w64) from Debian's own qt6-base source package,
# with Debian's native Qt of the same version as the host tools, and installs it into a cache
# outside the checkout. A machine builds it once; later runs find it and print its prefix.
#   tools/windows/build-qt.sh        prints the installed prefix (builds it first if needed)
# The cache folder is keyed by Debian's full version of the package (a security update of the
# same Qt version rebuilds) and a hash of the recipe: the configure options below and the
# toolchain file. A changed recipe builds afresh beside the old one; the rest of this script
# (how the source is fetched, what is printed) may change without a rebuild.
# Beside the installed Qt, in debian-source/, stay the source package's files as apt-get
# fetched them and, in build-recipe.txt, what was built from them and how: the downloads
# carry both (the LGPL's corresponding source).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
toolchain="$here/cmake/toolchain-qt-mingw-w64.cmake"
jobs=$(nproc 2>/dev/null || echo 2)

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$debian_version" ] || { echo "build-qt: Debian's qt6-base-dev is not installed" >&2; exit 1; }
# What is built, and how. Two are needed, not choices: Debian's source has no wintab headers,
# so tablet support is off; and Qt 6.4 links the windows platform's DirectWrite font database
# only with Direct2D, so Direct2D stays and only its extra 1.1 plugin is left out. Desktop
# OpenGL (opengl32.dll, a part of Windows) brings the OpenGL and OpenGL Widgets modules.
options=(-qt-host-path /usr
         -xplatform win32-g++ -shared -release
         -nomake examples -nomake tests
         -opengl desktop -no-vulkan -no-dbus -no-icu -no-zstd
         -qt-zlib -qt-pcre -qt-freetype -qt-harfbuzz -qt-libpng -qt-libjpeg -qt-doubleconversion
         -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
         -no-feature-xml -no-feature-tabletevent
         -direct2d -no-feature-direct2d1_1)
recipe=$({ printf '%s\n' "${options[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/hueforge"
prefix="$cache/qt6-windows-${debian_version//:/_}-$recipe"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

log() { echo "build-qt: $*" >&2; }
# shellcheck source=debian-sources.sh
. "$here/tools/windows/debian-sources.sh"
ensure_deb_src qt6-base

work="$cache/qt6-windows-build-$recipe"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cd "$work"

log "fetching Debian's qt6-base $debian_version source"
apt-get source --download-only -qq "qt6-base=$debian_version" >/dev/null
source_files=$(ls ./*.dsc ./*.tar.*)
dpkg-source --no-check -x ./*.dsc source >/dev/null

log "configuring (the build needs about 35 minutes of processor time: 17 minutes on 2 idle cores)"
mkdir build
cd build
../source/configure -prefix "$prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 ||
    { tail -40 configure.log >&2; exit 1; }

grep -Eq 'Desktop OpenGL [ .]* yes' configure.log || { echo "build-qt: no desktop OpenGL" >&2; exit 1; }
# The toolchain's compiler flags must reach every file (see the toolchain file).
grep -q -- '-fno-ipa-ra' build.ninja || { echo "build-qt: the toolchain's flags are not used" >&2; exit 1; }

log "building"
# Ninja's status lines, thinned to one line in fifty, show the progress of the long build.
cmake --build . --parallel "$jobs" 2>&1 | awk '/^\[[0-9]+\/[0-9]+\]/ { if (++n % 50 == 0) { print "build-qt: " $1; fflush() } next } { print }' >&2
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
log "installing into $prefix"
cmake --install . >/dev/null
for module in Core Gui Widgets OpenGL OpenGLWidgets; do
    [ -f "$prefix/bin/Qt6$module.dll" ] || { echo "build-qt: Qt6$module.dll was not built" >&2; exit 1; }
done
mkdir -p "$prefix/debian-source"
(cd "$work" && cp $source_files "$prefix/debian-source/")
{
    echo "Debian source package: qt6-base $debian_version"
    echo "Configured with: configure ${options[*]}"
    echo "Compiler: $(x86_64-w64-mingw32-g++-posix --version | head -n 1)," \
         "with the CMake toolchain file build-toolchain.cmake"
} >"$prefix/build-recipe.txt"
cp "$toolchain" "$prefix/build-toolchain.cmake"
touch "$prefix/.complete"
echo "$prefix"
