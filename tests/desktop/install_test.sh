#!/bin/sh
# Installs the build into a scratch prefix and checks what a desktop sees there: a valid
# desktop entry that passes the file and declares the model type, and a shared-mime-info
# package that maps "*.mdl" to that type.
# Usage: install_test.sh BUILD_DIR DESKTOP_FILE_VALIDATE UPDATE_MIME_DATABASE
set -eu
build=$1
validate=$2
update_mime=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/hueforge.desktop"
package="$prefix/share/mime/packages/hueforge.xml"
[ -f "$entry" ] || fail "no desktop entry at $entry"
[ -f "$package" ] || fail "no MIME package at $package"
[ -x "$prefix/bin/hueforge" ] || fail "no program at $prefix/bin/hueforge"
"$validate" "$entry" || fail "desktop-file-validate reports problems"

grep -qx 'Exec=hueforge %f' "$entry" || fail "the entry does not pass the file"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$package")
[ -n "$type" ] || fail "the MIME package names no type"
grep -qx "MimeType=$type;" "$entry" || fail "the entry does not declare $type"

# The database built from the package alone maps the glob to the type.
database=$(mktemp -d)
trap 'rm -rf "$prefix" "$database"' EXIT
mkdir "$database/packages"
cp "$package" "$database/packages/"
"$update_mime" "$database" || fail "update-mime-database rejects the package"
grep -qx "50:$type:\*\.mdl" "$database/globs2" || fail "*.mdl does not map to $type"
echo "install: entry and model type $type installed and valid"
