#!/bin/sh
# The real hueforge.exe under Wine, on the windows platform against a virtual X display, run
# from the zip unpacked into a folder with a name out of Windows' code page, with nothing but
# that folder to find its DLLs in: it opens a model named in other scripts from its command
# line, restores the settings stored in the registry before the start, writes them back as
# text when its window is closed, fails its start on a setting that is not text, and answers
# --help and --version.
# Run under xvfb-run: smoke_test.sh WINE ZIP CLOSE_WINDOW.EXE MODEL
set -u
fail() {
    printf 'smoke: %s\n' "$*" >&2
    exit 1
}
wine=$1
zip=$2
close_window=$3
model=$4
wineserver=$(dirname "$wine")/wineserver
key='HKCU\Software\Corvane'
section="$key\\Tintmarkx"

# Wine reads the command line's Unix bytes as UTF-8; Windows' own code page is then
# Western European (1252), which holds neither of the model's names below.
export LC_ALL=C.UTF-8
# The DLLs the unit tests find on this path must come from the folder here.
unset WINEPATH
work=$(mktemp -d)
trap 'rm -rf "$work"; "$wineserver" -k 2>/dev/null' EXIT
mkdir "$work/Programy Łódź"
(cd "$work/Programy Łódź" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
hueforge=$(echo "$work/Programy Łódź"/*/hueforge.exe)
hueforge_list=$(echo "$work/Programy Łódź"/*/hueforge-list.exe)
[ -f "$hueforge" ] || fail "no hueforge.exe in $zip"
# The Wine session starts afresh on this display, and ends with the test.
"$wineserver" -k 2>/dev/null
"$wineserver" -w

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
reg() { "$wine" reg "$@" >/dev/null 2>&1; }
# The settings section as a .reg text: every value with its type, names whole.
stored() {
    rm -f "$work/store.reg"
    reg export "$section" "$(windows_path "$work/store.reg")" /y || fail "no $section"
    iconv -f UTF-16 -t UTF-8 "$work/store.reg" | tr -d '\r'
}

# Starts hueforge.exe with the given arguments, closes the window captioned $1 (size $2 x $3
# or "-" for any, frame at $4,$5 or "-") and expects the exit status $6.
run_and_close() {
    caption=$1 width=$2 height=$3 left=$4 top=$5 expected=$6
    shift 6
    "$wine" "$hueforge" "$@" &
    pid=$!
    if [ "$left" = - ]; then
        "$wine" "$close_window" "$caption" "$width" "$height"
    else
        "$wine" "$close_window" "$caption" "$width" "$height" "$left" "$top"
    fi
    closed=$?
    if [ $closed -ne 0 ]; then
        kill "$pid" 2>/dev/null
        wait "$pid"
        fail "\"$caption\" was not found or not as expected (close_window: $closed)"
    fi
    wait "$pid"
    exit_code=$?
    [ $exit_code -eq "$expected" ] || fail "hueforge.exe ended with $exit_code, not $expected"
}

# A model in a folder of one script with a name of another, opened from the command line.
# The position, the list's colour choice and the folder stored before the start are restored.
reg delete "$key" /f
reg add "$section" /v Left /t REG_SZ /d 200 /f || fail "cannot write $section"
reg add "$section" /v Top /t REG_SZ /d 150 /f
reg add "$section" /v Show /t REG_SZ /d 2 /f
mkdir "$work/Москва"
cp "$model" "$work/Москва/Łódź.mdl"
run_and_close "Hueforge FSX Format" 720 530 200 150 0 "$(windows_path "$work/Москва/Łódź.mdl")"
settings=$(stored)
printf '%s\n' "$settings"
for value in Program Top Left Load Show; do
    printf '%s\n' "$settings" | grep -q "^\"$value\"=\"" || fail "$value is not stored as text"
done
printf '%s\n' "$settings" | grep -qx '"Left"="200"' || fail "the window was not at Left 200"
printf '%s\n' "$settings" | grep -qx '"Top"="150"' || fail "the window was not at Top 150"
printf '%s\n' "$settings" | grep -qx '"Show"="2"' || fail "the colour choice was not restored"
load=$(windows_path "$work/Москва/" | sed 's/\\/\\\\/g')
printf '%s\n' "$settings" | grep -qxF "\"Load\"=\"$load\"" ||
    fail "the model's folder was not kept: it was not opened"
printf '%s\n' "$settings" | grep -q '^"Program"=".*hueforge\.exe"$' || fail "Program is not the .exe"
echo "smoke: Łódź.mdl in Москва opened, settings restored and written as text"

# A setting that is not text (a number value) stops the start with the error box, captioned
# with the application title; the program ends with 1, a failed start.
reg add "$section" /v Top /t REG_DWORD /d 5 /f
run_and_close "Hueforge" - - - - 1
echo "smoke: start-up error shown, ended with 1"
reg delete "$key" /f

# Help and version need no window; the version is the tools' version.
list_version=$("$wine" "$hueforge_list" --version | sed 's/^hueforge-list //')
version=$("$wine" "$hueforge" --version)
[ "$version" = "hueforge $list_version" ] ||
    fail "hueforge.exe --version says '$version', hueforge-list.exe $list_version"
"$wine" "$hueforge" --help | head -n 1 | grep -q '^usage: hueforge' ||
    fail "hueforge.exe --help prints no usage"
"$wine" "$hueforge" --no-such-option 2>/dev/null
[ $? -eq 64 ] || fail "a bad option does not end with 64"
echo "smoke: help, version $list_version and usage errors answered, from $(dirname "$hueforge")"
