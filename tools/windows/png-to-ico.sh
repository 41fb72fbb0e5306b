#!/bin/sh
# Writes a Windows icon file that holds the given PNG pictures as they are (icon images may be
# PNG-compressed since Windows Vista), so the program's icon needs no image tool to build.
#   png-to-ico.sh OUTPUT.ico PICTURE.png...
set -eu
output=$1
shift

byte() { printf "\\$(printf %03o "$(($1 & 255))")"; }
le16() { byte "$1"; byte "$(($1 >> 8))"; }
le32() { le16 "$(($1 & 65535))"; le16 "$(($1 >> 16))"; }
# A big-endian 32-bit number of the file, at the given offset.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

for picture; do
    if [ "$(od -An -c -j1 -N3 "$picture" | tr -d ' ')" != PNG ]; then
        echo "png-to-ico: $picture is no PNG picture" >&2
        exit 1
    fi
done

{
    le16 0 # reserved
    le16 1 # an icon
    le16 $#
    offset=$((6 + 16 * $#))
    for picture; do
        width=$(be32 "$picture" 16)
        height=$(be32 "$picture" 20)
        size=$(wc -c <"$picture")
        if [ "$width" -gt 256 ] || [ "$height" -gt 256 ]; then
            echo "png-to-ico: $picture is larger than 256 x 256" >&2
            exit 1
        fi
        byte "$width" # 256 is written as 0
        byte "$height"
        byte 0  # no palette
        byte 0  # reserved
        le16 1  # colour planes
        le16 32 # bits per pixel
        le32 "$size"
        le32 "$offset"
        offset=$((offset + size))
    done
    cat "$@"
} >"$output.tmp"
mv "$output.tmp" "$output"
