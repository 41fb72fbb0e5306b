#!/bin/sh
# The installer under Wine. A silent install (for the current user, then for all users) puts
# the files, the Start-menu entry and the registry entries in place, keeps another program's
# default for ".mdl", and the installed hueforge.exe answers --version; a silent uninstall
# removes all of it but the user's settings.
# installer_test.sh WINE SETUP.EXE VERSION
set -u
wine=$1
setup=$2
version=$3
wineserver=$(dirname "$wine")/wineserver
files="hueforge.exe hueforge-list.exe hueforge-edit.exe hueforge-texture.exe README.txt LICENSE.txt
       THIRD-PARTY-NOTICES.txt uninstall.exe"
settings='HKCU\Software\Corvane\Tintmarkx'

fail() {
    printf 'installer: %s\n' "$*" >&2
    exit 1
}
reg() { "$wine" reg "$@" >/dev/null 2>&1; }
# The data of a registry value ("" for the key's default), empty when there is none.
value() {
    if [ -z "$2" ]; then
        "$wine" reg query "$1" /ve 2>/dev/null
    else
        "$wine" reg query "$1" /v "$2" 2>/dev/null
    fi | tr -d '\r' | sed -n 's/^    [^ ].*    REG_[A-Z_]*    //p'
}
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# Every program the test started, the installers' own copies included, has ended.
settle() { "$wineserver" -w; }

# Installs silently, with the switch MODE if not empty, into the root key ROOT (HKCU or
# HKLM), checks it all and uninstalls again. OTHER is another program's default for ".mdl"
# set before, or empty.
round() {
    switch=$1 root=$2 other=$3
    mode=${switch:-"/S alone"}
    classes="$root\\Software\\Classes"
    uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hueforge"
    reg delete "$classes\\.mdl" /f
    [ -z "$other" ] || reg add "$classes\\.mdl" /ve /d "$other" /f || fail "cannot set .mdl"

    # shellcheck disable=SC2086 # no switch at all when empty
    "$wine" "$setup" /S $switch || fail "$mode: the silent install failed"
    settle
    location=$(value "$uninstall_key" InstallLocation)
    [ -n "$location" ] || fail "$mode: no uninstall entry under $root"
    [ "$(value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "$mode: not version $version"
    folder=$(unix_path "$location")
    for file in $files; do
        [ -f "$folder/$file" ] || fail "$mode: $file is not in $location"
    done
    [ -f "$shortcut" ] || fail "$mode: no Start-menu entry $shortcut"
    command="\"$location\\hueforge.exe\" \"%1\""
    [ "$(value "$classes\\Hueforge.Model\\shell\\open\\command" "")" = "$command" ] ||
        fail "$mode: the model type does not open with hueforge.exe"
    reg query "$classes\\.mdl\\OpenWithProgids" /v Hueforge.Model ||
        fail "$mode: hueforge is not offered under Open with"
    [ "$(value "$classes\\Applications\\hueforge.exe\\shell\\open\\command" "")" = "$command" ] ||
        fail "$mode: no Open with entry for hueforge.exe"
    [ "$(value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\hueforge.exe" "")" = \
      "$location\\hueforge.exe" ] || fail "$mode: no App Paths entry"
    expected_default=${other:-Hueforge.Model}
    [ "$(value "$classes\\.mdl" "")" = "$expected_default" ] ||
        fail "$mode: the default for .mdl is not $expected_default"
    answer=$("$wine" "$location\\hueforge.exe" --version | tr -d '\r')
    [ "$answer" = "hueforge $version" ] || fail "$mode: the installed hueforge.exe says '$answer'"
    printf 'installer: %s installed into %s, the .mdl default is %s\n' "$mode" "$location" \
        "$expected_default"

    reg add "$settings" /v Top /t REG_SZ /d 77 /f
    "$wine" "$location\\uninstall.exe" /S || fail "$mode: the silent uninstall failed"
    settle
    [ ! -e "$folder" ] || fail "$mode: $location is still there: $(ls "$folder")"
    [ ! -e "$shortcut" ] || fail "$mode: the Start-menu entry is still there"
    for key in "$uninstall_key" "$classes\\Hueforge.Model" "$classes\\Applications\\hueforge.exe" \
               "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\hueforge.exe"; do
        ! reg query "$key" || fail "$mode: $key is still there"
    done
    ! reg query "$classes\\.mdl\\OpenWithProgids" /v Hueforge.Model ||
        fail "$mode: Open with still offers hueforge"
    if [ -n "$other" ]; then
        [ "$(value "$classes\\.mdl" "")" = "$other" ] || fail "$mode: the other default is gone"
    else
        ! reg query "$classes\\.mdl" || fail "$mode: the .mdl type is still there"
    fi
    [ "$(value "$settings" Top)" = 77 ] || fail "$mode: the user's settings were removed"
    reg delete "$classes\\.mdl" /f
    echo "installer: $mode uninstalled, the user's settings kept"
}

# Nothing left from an earlier run that stopped half-way.
settle
for root in HKCU HKLM; do
    for key in 'Software\Classes\.mdl' 'Software\Classes\Hueforge.Model' \
               'Software\Classes\Applications\hueforge.exe' \
               'Software\Microsoft\Windows\CurrentVersion\App Paths\hueforge.exe' \
               'Software\Microsoft\Windows\CurrentVersion\Uninstall\Hueforge'; do
        reg delete "$root\\$key" /f
    done
done
reg delete 'HKCU\Software\Corvane' /f
appdata=$("$wine" cmd /c echo %APPDATA% | tr -d '\r')
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Hueforge.lnk")
round "" HKCU ""
round /CurrentUser HKCU Other.Model
programdata=$("$wine" cmd /c echo %ProgramData% | tr -d '\r')
shortcut=$(unix_path "$programdata\\Microsoft\\Windows\\Start Menu\\Programs\\Hueforge.lnk")
round /AllUsers HKLM ""
reg delete 'HKCU\Software\Corvane' /f
