#!/bin/sh
# Runs a test program as an unprivileged user when started as root, since root may write
# files that are read-only and so hides what such a file does to a save. The program is
# copied to a fresh folder first, so its own folder need not be open to that user.
# usage: run_unprivileged.sh PROGRAM [ARGUMENT...]
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
chmod 755 "$folder"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$folder" TMPDIR=/tmp "$folder/$(basename "$program")" "$@" || status=$?
exit "$status"
