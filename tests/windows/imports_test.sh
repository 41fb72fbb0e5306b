#!/bin/sh
# The zip's program folder runs wherever it is unpacked: every DLL that a program or DLL in it
# imports (read from the import tables) is either in the folder beside the programs or a part
# of Windows, and the tools that are single programs import parts of Windows only.
# imports_test.sh OBJDUMP ZIP SINGLE.EXE...
set -u
objdump=$1
zip=$2
shift 2

# DLLs every Windows 10 and later has in System32, in lower case.
system_dlls="advapi32.dll authz.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll
 d3d11.dll d3d12.dll d3d9.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll
 mpr.dll msvcrt.dll netapi32.dll ntdll.dll ole32.dll oleaut32.dll opengl32.dll setupapi.dll
 shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll
 ws2_32.dll wtsapi32.dll"
# shellcheck disable=SC2086 # one line of names, each between spaces
system_dlls=" $(echo $system_dlls) "

fail() {
    printf 'imports: %s\n' "$*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder=$(echo "$work"/*)
[ -d "$folder" ] || fail "$zip holds no folder"

imports() { "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r' | tr 'A-Z' 'a-z'; }
in_folder=" $(cd "$folder" && ls | tr 'A-Z' 'a-z' | tr '\n' ' ') "
checked=0
find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) >"$work/binaries"
while read -r binary; do
    name=${binary#"$folder"/}
    for dll in $(imports "$binary"); do
        case "$system_dlls" in *" $dll "*) continue ;; esac
        case "$dll" in api-ms-win-*) continue ;; esac
        case "$in_folder" in *" $dll "*) continue ;; esac
        fail "$name imports $dll, which is neither beside it nor a part of Windows"
    done
    checked=$((checked + 1))
done <"$work/binaries"
[ "$checked" -gt 0 ] || fail "no programs in $zip"

for single in "$@"; do
    [ -f "$folder/$single" ] || fail "$single is not in $zip"
    for dll in $(imports "$folder/$single"); do
        case "$system_dlls" in *" $dll "*) continue ;; esac
        fail "$single imports $dll: it is not a single program"
    done
done
echo "imports: the $checked programs and DLLs in $(basename "$folder") import only each other and Windows"
