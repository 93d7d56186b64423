# The Windows installer under Wine: sourced by scripts/test-windows.sh, whose helpers (pass, fail,
# wait_exit), Wine prefix (64-bit) and work folder it uses.
#
# The shipped installer is a 32-bit program (it must run on 32-bit Windows too), and 32-bit
# programs cannot run on these machines. It is checked as a file; the same script built as a
# 64-bit program (packaging/windows/build-setup.sh ... amd64-unicode) is run: the 64-bit branch,
# the one 64-bit Windows takes.

desktop_key='HKCU\Control Panel\Desktop'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumiko'
system32=$WINEPREFIX/drive_c/windows/system32
program_folder=$WINEPREFIX/drive_c/Program\ Files/Lumiko
installed='C:\windows\system32\Lumiko.scr'

# The data of registry value $2 under key $1 ("" when there is none).
reg_value() {
  "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '{ line = $0; sub(/^ +/, "", line) }
      index(line, name " ") == 1 { sub(/^[^ ]+ +REG_[A-Z_]+ +/, "", line); print line; exit }'
}
set_reg() { "$wine" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1; }
# Equal, as Windows compares paths (letter case does not count).
same_path() { [ "${1,,}" = "${2,,}" ]; }

# Runs an installer or uninstaller ($1, then its switches) and waits for it and for everything it
# started: the uninstaller runs on from a copy of itself in the temporary folder. Sets `status` to
# the program's own exit status.
run_setup() {
  "$wine" "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_exit "$pid" 300
  timeout 300 "$wineserver" -w 2>/dev/null
}

# Nothing of an earlier, interrupted run: no module, no entry, no uninstaller.
forget_installation() {
  "$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1
  rm -f "$system32/Lumiko.scr" "$WINEPREFIX/drive_c/windows/syswow64/Lumiko.scr"
  rm -rf "$program_folder"
}

# ---- The shipped installer, as a file -----------------------------------------------------------
dist=$work/dist
if ! DIST_DIR=$dist bash "$root/scripts/package.sh" setup >"$work/setup-build.log" 2>&1; then
  fail "package.sh setup builds the installer" "$(tail -n 5 "$work/setup-build.log" | tr '\n' ' ')"
else
  shipped=$(ls "$dist"/Lumiko-*-setup.exe)
  version=$("$linux/packaging/windows/lumiko_version_defines" "$scr64" | sed -n 's/^VERSION=//p')
  if [ "$(basename "$shipped")" = "Lumiko-$version-setup.exe" ]; then
    pass "package.sh setup makes $(basename "$shipped") ($(stat -c %s "$shipped") bytes)"
  else
    fail "package.sh setup makes Lumiko-$version-setup.exe" "$(basename "$shipped")"
  fi
  format=$(x86_64-w64-mingw32-objdump -f "$shipped" | sed -n 's/.*file format //p')
  if [ "$format" = pei-i386 ]; then pass "the installer is a 32-bit program"; else fail "the installer is a 32-bit program" "$format"; fi
  # Its own version information says what the modules' says.
  if [ "$("$linux/packaging/windows/lumiko_version_defines" "$shipped" 2>&1)" = "$("$linux/packaging/windows/lumiko_version_defines" "$scr64")" ]; then
    pass "the installer carries the modules' name, publisher and version"
  else
    fail "the installer carries the modules' name, publisher and version"
  fi
fi

# ---- The same script as a 64-bit program, run --------------------------------------------------
setup=$work/Lumiko-setup-amd64.exe
if ! bash "$root/packaging/windows/build-setup.sh" "$setup" amd64-unicode >"$work/setup64-build.log" 2>&1; then
  fail "the installer builds as a 64-bit program" "$(tail -n 5 "$work/setup64-build.log" | tr '\n' ' ')"
  return
fi
forget_installation
previous='C:\windows\system32\earlier.scr'
set_reg "$desktop_key" SCRNSAVE.EXE "$previous"
set_reg "$desktop_key" ScreenSaveActive 0

check_installed() {
  local label=$1
  if [ -f "$system32/Lumiko.scr" ] && cmp -s "$system32/Lumiko.scr" "$scr64" &&
     [ ! -e "$WINEPREFIX/drive_c/windows/syswow64/Lumiko.scr" ]; then
    pass "$label: the 64-bit module is in system32"
  else
    fail "$label: the 64-bit module is in system32"
  fi
  local saver active
  saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
  active=$(reg_value "$desktop_key" ScreenSaveActive)
  if same_path "$saver" "$installed" && [ "$active" = 1 ]; then
    pass "$label: Lumiko is the user's screen saver"
  else
    fail "$label: Lumiko is the user's screen saver" "SCRNSAVE.EXE '$saver', ScreenSaveActive '$active'"
  fi
  local entry
  entry="$(reg_value "$uninstall_key" DisplayName)|$(reg_value "$uninstall_key" DisplayVersion)|$(reg_value "$uninstall_key" Publisher)"
  local icon size uninstaller
  icon=$(reg_value "$uninstall_key" DisplayIcon)
  size=$(reg_value "$uninstall_key" EstimatedSize)
  uninstaller=$(reg_value "$uninstall_key" UninstallString)
  if [ "$entry" = "Wygaszacz ekranu Lumiko|$version|Lumiko" ] && same_path "$icon" "$installed,0" &&
     [ $((size)) -gt 0 ] && [ -f "$program_folder/uninstall.exe" ] &&
     same_path "$uninstaller" '"C:\Program Files\Lumiko\uninstall.exe"'; then
    pass "$label: Programs and Features has the entry (name, version, publisher, icon, size $((size)) KB)"
  else
    fail "$label: Programs and Features has the entry" "$entry, icon '$icon', size '$size', uninstaller '$uninstaller'"
  fi
}

run_setup "$setup" /S
if [ "$status" = 0 ]; then pass "silent install ends with status 0"; else fail "silent install ends with status 0" "$status"; fi
check_installed "installed"

# The installed module, as Windows starts it for its settings.
box=$("$wine" "$win64/tests/win32/lumiko_version_box.exe" "$installed" 2>&1 | tr -d '\r')
if [[ $box == *"Wersja $version"* ]]; then
  pass "the installed module's /c shows \"Wersja $version\""
else
  fail "the installed module's /c shows \"Wersja $version\"" "$(echo $box)"
fi

# Again over itself: one entry, and what was there before Lumiko is still what comes back.
run_setup "$setup" /S
if [ "$status" = 0 ]; then pass "installing again ends with status 0"; else fail "installing again ends with status 0" "$status"; fi
entries=$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
          grep -c 'DisplayName *REG_SZ *Wygaszacz ekranu Lumiko$')
if [ "$entries" = 1 ]; then pass "installing again leaves one entry"; else fail "installing again leaves one entry" "$entries entries"; fi
check_installed "installed again"

check_removed() {
  local label=$1
  if [ ! -e "$system32/Lumiko.scr" ] && [ ! -e "$program_folder" ] &&
     ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
    pass "$label: the module, the uninstaller and the entry are gone"
  else
    fail "$label: the module, the uninstaller and the entry are gone"
  fi
}

run_setup "$program_folder/uninstall.exe" /S
if [ "$status" = 0 ]; then pass "silent uninstall ends with status 0"; else fail "silent uninstall ends with status 0" "$status"; fi
check_removed "uninstalled"
saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
active=$(reg_value "$desktop_key" ScreenSaveActive)
if same_path "$saver" "$previous" && [ "$active" = 0 ]; then
  pass "uninstalling puts the previous screen saver back"
else
  fail "uninstalling puts the previous screen saver back" "SCRNSAVE.EXE '$saver', ScreenSaveActive '$active'"
fi

# The user chose another saver after installing: uninstalling leaves that choice alone.
run_setup "$setup" /S
chosen='C:\windows\system32\chosen.scr'
set_reg "$desktop_key" SCRNSAVE.EXE "$chosen"
run_setup "$program_folder/uninstall.exe" /S
check_removed "uninstalled after another saver was chosen"
saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
if same_path "$saver" "$chosen"; then
  pass "uninstalling leaves a saver chosen since alone"
else
  fail "uninstalling leaves a saver chosen since alone" "SCRNSAVE.EXE '$saver'"
fi
"$wine" reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
