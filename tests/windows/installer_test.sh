#!/bin/sh
# The installer under Wine. A silent install (for the current user, then for all users) puts
# the files, the Start-menu entry and the registry entries in place, keeps another program's
# default for ".mdl", and the installed hueforge.exe answers --version; a silent uninstall
# removes all of it but the user's settings. With both installed side by side, each one's own
# uninstaller, started without a mode, removes that one and leaves the other whole; the
# uninstaller of a folder that is not on record removes that folder's files and no entries.
# installer_test.sh WINE SETUP.EXE VERSION
set -u
wine=$1
setup=$2
version=$3
wineserver=$(dirname "$wine")/wineserver
files="hueforge.exe hueforge-list.exe hueforge-edit.exe hueforge-export.exe hueforge-texture.exe README.txt LICENSE.txt
       THIRD-PARTY-NOTICES.txt uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
       platforms/qwindows.dll styles/qwindowsvistastyle.dll"
settings='HKCU\Software\Corvane\Tintmarkx'
# The installed programs find their DLLs in their own folder, not on the unit tests' path.
unset WINEPATH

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

# The Start-menu entry of the installation under the root key $root.
shortcut_of() {
    if [ "$1" = HKLM ]; then echo "$all_users_shortcut"; else echo "$user_shortcut"; fi
}

# The installation under the root key ROOT (HKCU or HKLM), as MODE installed it, is whole and
# the default for ".mdl" under ROOT is DEFAULT ("-": not checked): sets location and folder.
installed() {
    root=$1 mode=$2 expected_default=$3
    classes="$root\\Software\\Classes"
    uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hueforge"
    shortcut=$(shortcut_of "$root")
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
    [ "$expected_default" = - ] || [ "$(value "$classes\\.mdl" "")" = "$expected_default" ] ||
        fail "$mode: the default for .mdl is not $expected_default"
    answer=$("$wine" "$location\\hueforge.exe" --version | tr -d '\r')
    [ "$answer" = "hueforge $version" ] || fail "$mode: the installed hueforge.exe says '$answer'"
}

# The installation under ROOT that was in FOLDER (shown as LOCATION) is gone, all of it.
removed() {
    root=$1 mode=$2 folder=$3 location=$4
    classes="$root\\Software\\Classes"
    uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hueforge"
    shortcut=$(shortcut_of "$root")
    [ ! -e "$folder" ] || fail "$mode: $location is still there: $(ls -R "$folder")"
    [ ! -e "$shortcut" ] || fail "$mode: the Start-menu entry is still there"
    for key in "$uninstall_key" "$classes\\Hueforge.Model" "$classes\\Applications\\hueforge.exe" \
               "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\hueforge.exe"; do
        ! reg query "$key" || fail "$mode: $key is still there"
    done
    ! reg query "$classes\\.mdl\\OpenWithProgids" /v Hueforge.Model ||
        fail "$mode: Open with still offers hueforge"
}

# Installs silently, with the switch SWITCH if not empty, into the root key ROOT (HKCU or
# HKLM), checks it all and uninstalls again. OTHER is another program's default for ".mdl"
# set before, or empty.
round() {
    switch=$1 root=$2 other=$3
    mode=${switch:-"/S alone"}
    classes="$root\\Software\\Classes"
    reg delete "$classes\\.mdl" /f
    [ -z "$other" ] || reg add "$classes\\.mdl" /ve /d "$other" /f || fail "cannot set .mdl"

    # shellcheck disable=SC2086 # no switch at all when empty
    "$wine" "$setup" /S $switch || fail "$mode: the silent install failed"
    settle
    installed "$root" "$mode" "${other:-Hueforge.Model}"
    printf 'installer: %s installed into %s, the .mdl default is %s\n' "$mode" "$location" \
        "${other:-Hueforge.Model}"

    reg add "$settings" /v Top /t REG_SZ /d 77 /f
    "$wine" "$location\\uninstall.exe" /S || fail "$mode: the silent uninstall failed"
    settle
    removed "$root" "$mode" "$folder" "$location"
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
user_shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Hueforge.lnk")
programdata=$("$wine" cmd /c echo %ProgramData% | tr -d '\r')
all_users_shortcut=$(unix_path "$programdata\\Microsoft\\Windows\\Start Menu\\Programs\\Hueforge.lnk")
round "" HKCU ""
round /CurrentUser HKCU Other.Model
round /AllUsers HKLM ""
reg delete 'HKCU\Software\Corvane' /f

# Both side by side; FIRST (HKCU or HKLM) is uninstalled first, by its own uninstaller started
# without a mode, as Explorer would start it from the folder.
side_by_side() {
    first=$1 second=$2
    "$wine" "$setup" /S /CurrentUser || fail "side by side: the install for the current user failed"
    settle
    "$wine" "$setup" /S /AllUsers || fail "side by side: the install for all users failed"
    settle
    installed "$second" "side by side, $second" -
    second_folder=$folder second_location=$location
    installed "$first" "side by side, $first" -
    [ "$folder" != "$second_folder" ] || fail "side by side: both are in $location"
    "$wine" "$location\\uninstall.exe" /S || fail "side by side: the uninstall of $first failed"
    settle
    removed "$first" "side by side, $first uninstalled" "$folder" "$location"
    installed "$second" "side by side, $first uninstalled, $second" -
    "$wine" "$location\\uninstall.exe" /S || fail "side by side: the uninstall of $second failed"
    settle
    removed "$second" "side by side, $second uninstalled" "$second_folder" "$second_location"
    echo "installer: side by side, $first then $second uninstalled, each by its own uninstaller"
}
side_by_side HKLM HKCU
side_by_side HKCU HKLM

# An installation that is no longer on record (here: installed again elsewhere with /D=; for
# another user's own installation the same) is removed by its uninstaller, files only: the
# entries belong to the one on record, which stays whole.
"$wine" "$setup" /S /CurrentUser || fail "off record: the first install failed"
settle
installed HKCU "off record, first" -
off_folder=$folder off_location=$location
"$wine" "$setup" /S /CurrentUser '/D=C:\HueforgeElsewhere' || fail "off record: the install with /D= failed"
settle
installed HKCU "off record, second" -
[ "$location" = 'C:\HueforgeElsewhere' ] || fail "off record: /D= installed into $location"
"$wine" "$off_location\\uninstall.exe" /S || fail "off record: the uninstall failed"
settle
[ ! -e "$off_folder" ] || fail "off record: $off_location is still there: $(ls -R "$off_folder")"
installed HKCU "off record, the one on record after the other's uninstall" -
"$wine" "$location\\uninstall.exe" /S || fail "off record: the uninstall of the one on record failed"
settle
removed HKCU "off record, both uninstalled" "$folder" "$location"
echo "installer: an installation off record removed its files only, the one on record stayed whole"
for root in HKCU HKLM; do
    reg delete "$root\\Software\\Classes\\.mdl" /f || true
done
