; The Windows installer of Lumiko. Built by packaging/windows/build-setup.sh, which passes:
;   PRODUCT_NAME, PUBLISHER, VERSION, VERSION_QUAD   from the modules' version information
;   MODULE64, MODULE32   the two built Lumiko.scr      ICON   resources/Lumiko.ico
;   MODULE64_KB, MODULE32_KB   their sizes in KiB, rounded up
;   PICTURE              the welcome and finish pages' picture (164 x 314, BMP)
;   OUT_FILE             the setup program to write    TARGET x86-unicode (runs on every Windows)
;
; It installs the module Windows itself runs: on 64-bit Windows the 64-bit Lumiko.scr into the
; real System32 (this installer is 32-bit, so past the file-system redirection to SysWOW64), on
; 32-bit Windows the 32-bit one into System32. The Screen Saver Settings list what is there.
Target ${TARGET}
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!if ${NSIS_PTR_SIZE} > 4
  ; A 64-bit installer knows it runs on 64-bit Windows: LogicLib's unused 32-bit branch is no fault.
  !pragma warning disable 6012
!endif

!define MODULE_NAME "Lumiko.scr"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumiko"
!define DESKTOP_KEY "Control Panel\Desktop"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT_NAME}"
; Polish puts the product's name in the genitive after "Instalator": the titles are the
; installer's own (strings.nsh), not the language file's "Instalator $(^Name)".
Caption "$(SetupCaption)"
UninstallCaption "$(UninstallCaption)"
OutFile "${OUT_FILE}"
; Only the uninstaller lives here; the module goes into the system folder.
InstallDir "$PROGRAMFILES\Lumiko"
BrandingText "${PRODUCT_NAME} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT_NAME} ${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "$(AbortWarning)"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettings)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings

!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_SUBTEXT "$(ComponentsSubtitle)"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_HEADER_SUBTEXT "$(InstallingSubtitle)"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_SUBTEXT "$(UninstallingSubtitle)"
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one shown on systems that speak neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"
!include "strings.nsh"

; Both views of a 64-bit system: its own System32 and registry, not the 32-bit ones.
!macro UseNativeSystem
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    SetRegView 64
  ${EndIf}
!macroend

Section "$(SectionModule)" SectionModule
  SectionIn RO
  SetOverwrite on
  ${If} ${RunningX64}
    DetailPrint "$(Installing64)"
    File "/oname=$SYSDIR\${MODULE_NAME}" "${MODULE64}"
  ${Else}
    DetailPrint "$(Installing32)"
    File "/oname=$SYSDIR\${MODULE_NAME}" "${MODULE32}"
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; One entry in Programs and Features, the same key whatever version was there before.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\${MODULE_NAME},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$SYSDIR" "/M=${MODULE_NAME} /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $3 $1 $2
  IntOp $0 $0 + $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The current user's screen saver. What was chosen before is kept, for the uninstaller to put
; back; installing again over Lumiko keeps what was there before Lumiko.
Section "$(SectionCurrent)" SectionCurrent
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${GetFileName} $0 $1
  ${If} $1 != "${MODULE_NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive" $2
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\${MODULE_NAME}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; Tell the running session (SPI_SETSCREENSAVEACTIVE, SPIF_SENDCHANGE).
  System::Call 'user32::SystemParametersInfoW(i 17, i 1, p 0, i 2)'
  DetailPrint "$(MadeCurrent)"
SectionEnd

; After the sections: it sets the module section's size.
Function .onInit
  !insertmacro UseNativeSystem
  ; Space required: the one module this Windows gets, not both that the installer carries.
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Lumiko"
    SectionSetSize ${SectionModule} ${MODULE64_KB}
  ${Else}
    SectionSetSize ${SectionModule} ${MODULE32_KB}
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
FunctionEnd

Function OpenScreenSaverSettings
  ; The 64-bit Control Panel on 64-bit Windows: it lists the savers in the real System32.
  !insertmacro UseNativeSystem
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Function un.onInit
  !insertmacro UseNativeSystem
FunctionEnd

Section "Uninstall"
  ; The previous screen saver comes back only while Lumiko is still the current one; with none
  ; before Lumiko, none is left.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${GetFileName} $0 $1
  ${If} $1 == "${MODULE_NAME}"
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} $2 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      DetailPrint "$(NoneBefore)"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
      DetailPrint "$(Restored)"
    ${EndIf}
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ${If} $3 != ""
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $3
    ${EndIf}
  ${EndIf}

  Delete /REBOOTOK "$SYSDIR\${MODULE_NAME}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
