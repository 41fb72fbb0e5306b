#!/usr/bin/env bash
# Sets up a Debian 12 machine for Hueforge and builds, runs or tests it.
#   tools/dev.sh run     install, build and start the editor
#   tools/dev.sh test    install, build and run every test
#   tools/dev.sh asan    the tests again under AddressSanitizer and UBSan
#   tools/dev.sh fuzz [SECONDS]   build and run the scan, edit, texture and geometry fuzzers
#                                 (default 60 s each)
#   tools/dev.sh bench   build and run the benchmarks
#   tools/dev.sh windows cross-build everything for Windows (Qt for Windows too, once per
#                        machine), run the tests under Wine, make the zip and the installer
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake ninja-build g++ clang libclang-rt-dev pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
          libsquish-dev
          libtinygltf-dev libstb-dev libcli11-dev
          xvfb xauth x11-utils fonts-dejavu-core desktop-file-utils shared-mime-info)

# Qt for Windows is built from Debian's qt6-base source with the native Qt's tools (moc, uic,
# rcc), unpacked with dpkg-dev; the installer is made with NSIS; the real window is tested on
# a virtual X display, its OpenGL drawn by Mesa.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest nlohmann-json3-dev
                  libtinygltf-dev libstb-dev libcli11-dev
                  qt6-base-dev qt6-base-dev-tools dpkg-dev perl nsis
                  xvfb xauth fonts-dejavu-core libgl1 libglx-mesa0 libgl1-mesa-dri)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The Khronos glTF validator, from npm, for the test that checks exported glTF files; kept
# outside the checkout, where the test looks for it.
validator_version=2.0.0-dev.3.10
install_gltf_validator() {
    local folder="${XDG_CACHE_HOME:-$HOME/.cache}/hueforge/gltf-validator"
    if [ "$(cat "$folder/version" 2>/dev/null)" = "$validator_version" ]; then
        return 0
    fi
    if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
    fi
    mkdir -p "$folder"
    npm install --prefix "$folder" --no-audit --no-fund --no-save "gltf-validator@$validator_version"
    echo "$validator_version" > "$folder/version"
}

configure_build() { # dir, extra cmake args... [--target T]
    local dir=$1; shift
    local target=()
    if [ "${*: -2:1}" = "--target" ]; then
        target=(--target "${*: -1}")
        set -- "${@:1:$#-2}"
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${target[@]}"
}

run_tests() { # dir
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

case "${1:-test}" in
run)
    install_packages
    configure_build build
    if [ -x build/hueforge ]; then
        exec build/hueforge
    fi
    exec build/tools/hueforge-list samples/sample.mdl
    ;;
test)
    install_packages
    install_gltf_validator
    configure_build build
    run_tests build
    ;;
asan)
    install_packages
    install_gltf_validator
    configure_build build-asan -DHUEFORGE_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$here/tools/lsan.supp" \
        run_tests build-asan
    ;;
fuzz)
    install_packages
    # Only the fuzzers: the libraries they link are instrumented for them.
    CXX=clang++ configure_build build-fuzz -DHUEFORGE_BUILD_FUZZ=ON -DHUEFORGE_BUILD_UI=OFF \
        -DHUEFORGE_BUILD_TESTS=OFF --target fuzzers
    mkdir -p build-fuzz/corpus build-fuzz/edit-corpus build-fuzz/texture-corpus \
        build-fuzz/geometry-corpus
    build-fuzz/fuzz/scan_fuzzer -max_total_time="${2:-60}" -print_final_stats=1 \
        build-fuzz/corpus fuzz/seeds samples
    build-fuzz/fuzz/edit_fuzzer -max_total_time="${2:-60}" -print_final_stats=1 \
        build-fuzz/edit-corpus fuzz/edit-seeds
    build-fuzz/fuzz/texture_fuzzer -max_total_time="${2:-60}" -print_final_stats=1 \
        build-fuzz/texture-corpus fuzz/texture-seeds
    build-fuzz/fuzz/geometry_fuzzer -max_total_time="${2:-60}" -print_final_stats=1 \
        build-fuzz/geometry-corpus fuzz/geometry-seeds
    ;;
bench)
    install_packages
    configure_build build-bench -DCMAKE_BUILD_TYPE=Release -DHUEFORGE_BUILD_BENCH=ON
    build-bench/bench/scan_bench --benchmark_counters_tabular=true
    build-bench/bench/geometry_bench --benchmark_counters_tabular=true
    build-bench/bench/editor_bench
    build-bench/bench/texture_bench
    if [ -x build-bench/bench/first_window_bench ]; then
        xvfb-run -a -s "-screen 0 1024x768x24" build-bench/bench/first_window_bench
    fi
    model=$(mktemp --suffix=.mdl)
    trap 'rm -f "$model"' EXIT
    build-bench/tools/hueforge-mdlgen "$model" 64 >/dev/null
    bench/compare.sh "$model"
    bench/compare.sh samples/sample.mdl
    ;;
windows)
    packages=("${windows_packages[@]}")
    install_packages
    # Qt for Windows, built once per machine into a cache outside the checkout (see README);
    # one build at a time, however many checkouts ask for it. libsquish is compiled from
    # Debian's source package with the cross compiler.
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/hueforge"
    mkdir -p "$cache"
    qt=$(flock "$cache/qt6-windows.lock" bash tools/windows/build-qt.sh)
    squish=$(bash tools/windows/squish-source.sh)
    configure_build build-windows --toolchain cmake/toolchain-mingw-w64.cmake \
        -DHUEFORGE_BUILD_UI=ON -DHUEFORGE_WINDOWS_QT="$qt" -DHUEFORGE_SQUISH_SOURCE="$squish"
    # The tests run under Wine, whose Windows installation ctest keeps in build-windows/wine.
    status=0
    ctest --test-dir build-windows --output-on-failure -j "$jobs" || status=$?
    WINEPREFIX="$here/build-windows/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
    echo "Windows downloads, and the source package of their Qt DLLs:"
    ls -l build-windows/dist/*.zip build-windows/dist/*.exe build-windows/dist/qt6-base_*
    exit "$status"
    ;;
*)
    echo "usage: tools/dev.sh run|test|asan|fuzz [SECONDS]|bench|windows" >&2
    exit 64
    ;;
esac
