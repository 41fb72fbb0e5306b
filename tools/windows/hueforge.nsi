; The Hueforge installer for 64-bit Windows. It installs for the current user (no
; administrator rights needed, into the user's own programs folder) or, chosen on its page or
; with /AllUsers, for all users (Program Files). It adds a Start-menu entry, an "Open with"
; entry and the file type for ".mdl" models without taking over another program's default,
; and an uninstaller that removes all of it again except the user's settings
; (HKEY_CURRENT_USER\Software\Corvane).
;
; Built by CMake (cmake/windowsdist.cmake) from the files of the zip:
;   makensis -DVERSION=1.0.0.0 -DSTAGE=FOLDER -DFILE_LIST=installfiles.nsh -DICON=hueforge.ico
;            -DOUTFILE=setup.exe hueforge.nsi
; Silent use: setup.exe /S [/AllUsers | /CurrentUser] [/D=FOLDER]; uninstall.exe /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Hueforge"
!define COMPANY "Corvane Graphics"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hueforge"
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\hueforge.exe"
!define APPLICATION_KEY "Software\Classes\Applications\hueforge.exe"
!define PROGID "Hueforge.Model"
!define PROGID_KEY "Software\Classes\${PROGID}"
!define TYPE_KEY "Software\Classes\.mdl"
!define SHORTCUT "$SMPROGRAMS\Hueforge.lnk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Hueforge"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILE_LIST}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${COMPANY}. All rights reserved."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The finish page starts the editor as the user who is logged in (see StartEditor).
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartEditor

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Whether the uninstaller's folder is the one its mode's uninstall entry names: only then are
; the registry entries and the Start-menu entry of that mode its own.
Var Registered

Function .onInit
    ; A folder given with /D= is set before; MULTIUSER_INIT would replace it with its mode's.
    StrCpy $R9 $INSTDIR
    !insertmacro MULTIUSER_INIT
    ${If} $R9 != ""
        StrCpy $INSTDIR $R9
    ${EndIf}
FunctionEnd

; An installer an administrator runs is elevated (MULTIUSER_EXECUTIONLEVEL Highest): a program
; it starts would be too, and Windows would then block files dropped on it from Explorer, and
; it would write its settings with the administrator's token. The shell that runs the desktop
; starts it instead, as the user who is logged in. Unelevated, the installer starts it itself.
Function StartEditor
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        Exec '"$WINDIR\explorer.exe" "$INSTDIR\hueforge.exe"'
    ${Else}
        Exec '"$INSTDIR\hueforge.exe"'
    ${EndIf}
FunctionEnd

Function un.onInit
    ; The uninstaller removes the installation it belongs to, however it was started and by
    ; whom: the one in its own folder. $INSTDIR is that folder until MULTIUSER_UNINIT replaces
    ; it with the location the mode it picks (from the command line or by default) has on
    ; record, which may be the other installation.
    StrCpy $R9 $INSTDIR
    !insertmacro MULTIUSER_UNINIT
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $Registered 1
    ${If} $0 == $R9
    ${AndIf} $1 != $R9
        ${If} $MultiUser.Privileges != "Admin"
        ${AndIf} $MultiUser.Privileges != "Power"
            MessageBox MB_OK|MB_ICONSTOP "$(^Name) was installed for all users: removing it needs an administrator." /SD IDOK
            Quit
        ${EndIf}
        Call un.MultiUser.InstallMode.AllUsers
    ${ElseIf} $1 == $R9
    ${AndIf} $0 != $R9
        Call un.MultiUser.InstallMode.CurrentUser
    ${ElseIf} $0 != $R9
        ; Not on record for this user nor for all users (another user's own installation, or
        ; a copied folder): only its files go, no one's entries.
        StrCpy $Registered 0
    ${EndIf}
    StrCpy $INSTDIR $R9
FunctionEnd

Section "Hueforge"
    SetOutPath "$INSTDIR"
    !insertmacro HueforgeInstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "${SHORTCUT}" "$INSTDIR\hueforge.exe" "" "$INSTDIR\hueforge.exe" 0 \
        SW_SHOWNORMAL "" "Edit the materials of aircraft models"

    ; Settings > Apps lists it, with the way to remove it in the same mode it was installed.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\hueforge.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; "hueforge" from the Run box.
    WriteRegStr SHCTX "${APP_PATHS_KEY}" "" "$INSTDIR\hueforge.exe"

    ; The model type, offered under "Open with". The type's default program is set only
    ; where there is none; another program's default stays.
    WriteRegStr SHCTX "${PROGID_KEY}" "" "Aircraft model"
    WriteRegStr SHCTX "${PROGID_KEY}\DefaultIcon" "" "$INSTDIR\hueforge.exe,0"
    WriteRegStr SHCTX "${PROGID_KEY}\shell\open\command" "" '"$INSTDIR\hueforge.exe" "%1"'
    WriteRegStr SHCTX "${TYPE_KEY}\OpenWithProgids" "${PROGID}" ""
    ReadRegStr $0 HKCU "${TYPE_KEY}" ""
    ReadRegStr $1 HKLM "${TYPE_KEY}" ""
    ${If} $0 == ""
    ${AndIf} $1 == ""
        WriteRegStr SHCTX "${TYPE_KEY}" "" "${PROGID}"
    ${EndIf}
    WriteRegStr SHCTX "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" ".mdl" ""
    WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\hueforge.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    !insertmacro HueforgeDeleteFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ${If} $Registered == 0
        Return
    ${EndIf}
    Delete "${SHORTCUT}"

    DeleteRegValue SHCTX "${TYPE_KEY}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "${TYPE_KEY}\OpenWithProgids"
    ReadRegStr $0 SHCTX "${TYPE_KEY}" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue SHCTX "${TYPE_KEY}" ""
    ${EndIf}
    DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "${TYPE_KEY}"
    DeleteRegKey SHCTX "${PROGID_KEY}"
    DeleteRegKey SHCTX "${APPLICATION_KEY}"
    DeleteRegKey SHCTX "${APP_PATHS_KEY}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; The user's settings (HKEY_CURRENT_USER\Software\Corvane) stay for a later install.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
