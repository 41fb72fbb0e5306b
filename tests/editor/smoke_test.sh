#!/bin/sh
# Starts the editor on an X display, closes its window as a user would and checks that
# the settings were written; starts it with a model to open, and asks it for its help and
# version. Run under xvfb-run: smoke_test.sh HUEFORGE CLOSE_WINDOW HUEFORGE_LIST MODEL
set -u
hueforge=$1
close_window=$2
hueforge_list=$3
model=$4

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
unset QT_QPA_PLATFORM

# Starts hueforge with the arguments after $4, closes the window captioned $1 (of size
# $2 x $3, "-" for any) and expects the program to end with $status (0 unless set); $4 says
# what was expected, for the failure message.
run_and_close() {
    caption=$1 width=$2 height=$3 expected=$4
    shift 4
    "$hueforge" "$@" &
    pid=$!
    close_or_fail "$caption" "$width" "$height" "$expected"
    wait "$pid"
    exit_code=$?
    if [ $exit_code -ne "${status:-0}" ]; then
        echo "smoke: hueforge ended with $exit_code after $expected" >&2
        exit 1
    fi
}

close_or_fail() {
    if ! "$close_window" "$1" "$2" "$3"; then
        kill "$pid" 2>/dev/null
        wait "$pid"
        echo "smoke: $4 was not found" >&2
        exit 1
    fi
}

run_and_close "Hueforge FSX Format" 720 530 "the 720 x 530 main window"
store="$config/Corvane.conf"
for value in Program Top Left Load Show; do
    if ! grep -q "^$value=" "$store" 2>/dev/null; then
        echo "smoke: $store lacks $value" >&2
        exit 1
    fi
done
head -n 1 "$store" | grep -qx '\[Tintmarkx\]' || { echo "smoke: no [Tintmarkx] section" >&2; exit 1; }
echo "smoke: closed cleanly, settings written"

# A setting stored as something other than text stops the start with the general error
# box, captioned with the application title; the program ends with 1, a failed start.
printf '[Tintmarkx]\nTop=@Point(1 2)\n' >"$store"
status=1
run_and_close "Hueforge" - - "the start-up error box"
status=0
echo "smoke: start-up error shown, ended with 1"
rm -f "$store"

# A model named on the command line, relative to the current folder, is opened at start:
# its folder is the one the open dialog keeps.
mkdir "$config/models"
cp "$model" "$config/models/v2: sample.mdl"
(cd "$config/models" && run_and_close "Hueforge FSX Format" 720 530 "the main window with a model" \
    "v2: sample.mdl") || exit 1
grep -qx "Load=$config/models/" "$store" || { echo "smoke: the model's folder was not kept" >&2; exit 1; }
echo "smoke: model opened from the command line"

# One that cannot be opened is named in an error box; the window opens all the same.
"$hueforge" "$config/models/missing.mdl" &
pid=$!
close_or_fail "Hueforge" - - "the error box about the missing model"
close_or_fail "Hueforge FSX Format" 720 530 "the main window after the error box"
wait "$pid" || { echo "smoke: hueforge failed after a missing model" >&2; exit 1; }
echo "smoke: missing model reported, window still opened"

# Help, version and usage errors need no window; the version is the tools' version.
list_version=$("$hueforge_list" --version | sed 's/^hueforge-list //')
[ "$("$hueforge" --version)" = "hueforge $list_version" ] ||
    { echo "smoke: hueforge --version differs from hueforge-list's $list_version" >&2; exit 1; }
"$hueforge" --help | head -n 1 | grep -q '^usage: hueforge' ||
    { echo "smoke: hueforge --help prints no usage" >&2; exit 1; }
"$hueforge" --no-such-option 2>/dev/null
[ $? -eq 64 ] || { echo "smoke: a bad option does not end with 64" >&2; exit 1; }
echo "smoke: help, version $list_version and usage errors answered"
