#!/bin/sh
# Runs a test program as an unprivileged user when started as root, since root may write
# files that are read-only and so hides what such a file does to a save. The program and the
# files it needs are copied to a fresh folder first, so neither the checkout nor the build
# folder need be open to that user. Each NAME=FILE hands the program the path of a file (of
# its copy, when run as that user) in the environment variable NAME.
# usage: run_unprivileged.sh [NAME=FILE]... PROGRAM [ARGUMENT...]
set -eu
root=false
if [ "$(id -u)" -eq 0 ]; then
    root=true
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
fi
while [ $# -gt 0 ]; do
    case $1 in
    [A-Z]*=*)
        name=${1%%=*}
        file=${1#*=}
        if $root; then
            mkdir "$folder/$name"
            cp "$file" "$folder/$name/"
            file="$folder/$name/$(basename "$file")"
        fi
        export "$name=$file"
        shift
        ;;
    *) break ;;
    esac
done
program=$1
shift
if ! $root; then
    exec "$program" "$@"
fi
cp "$program" "$folder/"
chmod -R a+rX "$folder"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$folder" TMPDIR=/tmp "$folder/$(basename "$program")" "$@" || status=$?
exit "$status"
