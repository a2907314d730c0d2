; The Windows installer of Kelvane PRO, built by scripts/package-windows with Debian's makensis:
;   makensis -DEXE=<kelvane.exe> -DSKINS=<folder of .bskn files> -DOUTFILE=<setup.exe> kelvane.nsi
;
; The program keeps settings.ini beside itself, so it is installed for the user, where the
; user may write: "%LOCALAPPDATA%\Programs\Kelvane PRO", no administrator needed.

; A 64-bit installer for the 64-bit program (it also runs where only a 64-bit Wine is).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "LogicLib.nsh"

!define PRODUCT "Kelvane PRO"
!define VERSION "0.8"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KelvanePRO"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's start-with-Windows value (it writes and removes it itself).
!define RUN_VALUE "KLV - Timer Stopped"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
ShowInstDetails show
VIProductVersion "0.8.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "K.L.V."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kelvane PRO"
    SetOutPath "$INSTDIR"
    File "/oname=kelvane.exe" "${EXE}"
    SetOutPath "$INSTDIR\skins"
    File /nonfatal "${SKINS}\*.bskn"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kelvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "K.L.V."
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\skins\*.bskn"
    RMDir "$INSTDIR\skins"
    Delete "$INSTDIR\kelvane.exe"
    Delete "$INSTDIR\settings.ini"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Only the program's own start-up entry, and only when it starts this installation.
    ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${If} $0 == '"$INSTDIR\kelvane.exe"'
        DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
