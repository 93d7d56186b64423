# The Windows installer under Wine: sourced by scripts/test-windows.sh, whose helpers (pass, fail,
# skip, wait_exit, wait_window, loader_for), module table (use_module), 32-bit capability (runs32,
# why32) and work folder it uses.
#
# The installer that ships is a 32-bit program, so that it runs on 32-bit Windows too. It is run
# as shipped in both kinds of Windows, in the modules' own prefixes: on 64-bit Windows (the x64
# module's prefix) it runs under WOW64 and must put the 64-bit module into the real system32, not
# into the syswow64 its own view of system32 leads to, and its entry into the registry's 64-bit
# view; on 32-bit Windows (the x86 module's prefix) it puts the 32-bit module into system32.
# Where 32-bit programs cannot run, the same script built as a 64-bit program
# (packaging/windows/build-setup.sh ... amd64-unicode) is run on 64-bit Windows instead: the
# branch 64-bit Windows takes.

desktop_key='HKCU\Control Panel\Desktop'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumiko'
installed='C:\windows\system32\Lumiko.scr'

# The registry through the prefix's own reg.exe; on 64-bit Windows in its 64-bit view ($view).
reg() { bounded 120 "$wine" reg "$@" $view; }
# The data of registry value $2 under key $1 ("" when there is none).
# A reg.exe started just as the Wine session winds down can come back with nothing at all (seen
# once: a value read empty between two that read right), so an empty answer is asked again, twice
# at most; a value that is really missing stays empty.
reg_value() {
  local attempt value=""
  for attempt in 1 2 3; do
    value=$(reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
      awk -v name="$2" '{ line = $0; sub(/^ +/, "", line) }
        index(line, name " ") == 1 { sub(/^[^ ]+ +REG_[A-Z_]+ +/, "", line); print line; exit }')
    [ -n "$value" ] && break
  done
  echo "$value"
}
set_reg() { reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1; }
# Equal, as Windows compares paths (letter case does not count).
same_path() { [ "${1,,}" = "${2,,}" ]; }

# Runs an installer or uninstaller ($1, then its switches) with the loader its kind needs, and
# waits for it and for everything it started: the uninstaller runs on from a copy of itself in the
# temporary folder. Sets `status` to the program's own exit status.
run_setup() {
  "$(loader_for "$1")" "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_exit "$pid" 300
  bounded 300 "$wineserver" -w 2>/dev/null
}

# Nothing of an earlier, interrupted run: no module, no entry (in either view), no uninstaller.
forget_installation() {
  bounded 120 "$wine" reg delete "$uninstall_key" /f $view >/dev/null 2>&1
  [ -z "$view" ] || bounded 120 "$wine" reg delete "$uninstall_key" /f /reg:32 >/dev/null 2>&1
  rm -f "$system32/Lumiko.scr" "$WINEPREFIX/drive_c/windows/syswow64/Lumiko.scr"
  rm -rf "$program_folder"
}

# ---- The shipped installer, as a file -----------------------------------------------------------
dist=$work/dist
shipped=""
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

# ---- What runs, and where -----------------------------------------------------------------------
setup=$shipped
kinds=(x64 x86)
if [ -z "$runs32" ]; then
  skip "the shipped installer run on 64-bit Windows (WOW64) and on 32-bit Windows" "$why32"
  kinds=(x64)
  setup=$work/Lumiko-setup-amd64.exe
  if ! bash "$root/packaging/windows/build-setup.sh" "$setup" amd64-unicode >"$work/setup64-build.log" 2>&1; then
    fail "the installer builds as a 64-bit program" "$(tail -n 5 "$work/setup64-build.log" | tr '\n' ' ')"
    setup=""
  fi
fi

# The language of the installer's pages: Polish on a Polish system, English elsewhere. Wine takes
# the system's language from the Unix locale; a Polish one is made for the run (localedef, into
# the work folder).
installer_language() {
  local system=$1 locale=$2 title=$3 pid window
  env ${locale:+LOCPATH=$work/locale LC_ALL=$locale} "$(loader_for "$setup")" "$setup" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  if window=$(wait_window "$title" 30); then
    pass "installer on $system: its first page is titled \"$(xdotool getwindowname "$window")\""
  else
    fail "installer on $system: its first page is titled like \"$title\"" \
      "windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ',')"
  fi
  kill "$pid" 2>/dev/null
  bounded 60 "$wineserver" -k 2>/dev/null
  bounded 60 "$wineserver" -w 2>/dev/null
}

# Every check of one installer run in module $1's Windows.
installer_in() {
  use_module "$1"
  local windows=64-bit module=$scr64 label entries saver active
  [ "$mod" = x86 ] && windows=32-bit module=$scr32
  view=""
  [ "$windows" = 64-bit ] && view=/reg:64
  system32=$WINEPREFIX/drive_c/windows/system32
  program_folder=$WINEPREFIX/drive_c/Program\ Files/Lumiko
  local on="installer on $windows Windows"

  if [ "$windows" = 64-bit ]; then
    mkdir -p "$work/locale"
    if localedef -i pl_PL -f UTF-8 "$work/locale/pl_PL.UTF-8" >"$work/localedef.log" 2>&1; then
      installer_language "a Polish system (pl_PL.UTF-8)" pl_PL.UTF-8 '^Instalator Wygaszacza ekranu Lumiko$'
    else
      fail "a Polish locale made for the installer" "$(tail -n 2 "$work/localedef.log" | tr '\n' ' ')"
    fi
    installer_language "another system (C.UTF-8)" "" '^Wygaszacz ekranu Lumiko Setup$'
  fi

  forget_installation
  local previous='C:\windows\system32\earlier.scr'
  set_reg "$desktop_key" SCRNSAVE.EXE "$previous"
  set_reg "$desktop_key" ScreenSaveActive 0

  run_setup "$setup" /S
  if [ "$status" = 0 ]; then pass "$on: silent install ends with status 0"; else fail "$on: silent install ends with status 0" "$status"; fi
  check_installed "$on: installed"

  # The installed module, as Windows starts it for its settings.
  box=$(bounded 300 "$wine" "$version_box" "$installed" 2>&1 | tr -d '\r')
  if [[ $box == *"Wersja $version"* ]]; then
    pass "$on: the installed module's /c shows \"Wersja $version\""
  else
    fail "$on: the installed module's /c shows \"Wersja $version\"" "$(echo $box)"
  fi

  # Again over itself: one entry, and what was there before Lumiko is still what comes back.
  run_setup "$setup" /S
  if [ "$status" = 0 ]; then pass "$on: installing again ends with status 0"; else fail "$on: installing again ends with status 0" "$status"; fi
  entries=$(reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
            grep -c 'DisplayName *REG_SZ *Wygaszacz ekranu Lumiko$')
  if [ "$entries" = 1 ]; then pass "$on: installing again leaves one entry"; else fail "$on: installing again leaves one entry" "$entries entries"; fi
  check_installed "$on: installed again"

  if uninstall_after "$on: uninstalled"; then
    saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
    active=$(reg_value "$desktop_key" ScreenSaveActive)
    if same_path "$saver" "$previous" && [ "$active" = 0 ]; then
      pass "$on: uninstalling puts the previous screen saver back"
    else
      fail "$on: uninstalling puts the previous screen saver back" "SCRNSAVE.EXE '$saver', ScreenSaveActive '$active'"
    fi
  fi

  # The user chose another saver after installing: uninstalling leaves that choice alone.
  run_setup "$setup" /S
  label="$on: uninstalled after another saver was chosen"
  if [ "$status" != 0 ] || ! present; then
    fail "$label: installed first" "install status $status; $(what_is_there)"
  else
    local chosen='C:\windows\system32\chosen.scr'
    set_reg "$desktop_key" SCRNSAVE.EXE "$chosen"
    if uninstall_after "$label"; then
      saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
      if same_path "$saver" "$chosen"; then
        pass "$on: uninstalling leaves a saver chosen since alone"
      else
        fail "$on: uninstalling leaves a saver chosen since alone" "SCRNSAVE.EXE '$saver'"
      fi
    fi
  fi
  reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
}

# The module, the uninstaller and the entry are all there.
present() {
  [ -f "$system32/Lumiko.scr" ] && [ -f "$program_folder/uninstall.exe" ] && reg query "$uninstall_key" >/dev/null 2>&1
}
what_is_there() {
  local f
  for f in "$system32/Lumiko.scr" "$program_folder/uninstall.exe"; do
    [ -e "$f" ] && echo -n "${f#"$WINEPREFIX"/} is there; " || echo -n "no ${f#"$WINEPREFIX"/}; "
  done
  reg query "$uninstall_key" >/dev/null 2>&1 && echo "the entry is there" || echo "no entry"
}

check_installed() {
  local label=$1
  if [ -f "$system32/Lumiko.scr" ] && cmp -s "$system32/Lumiko.scr" "$module" &&
     [ ! -e "$WINEPREFIX/drive_c/windows/syswow64/Lumiko.scr" ]; then
    pass "$label: the $windows module is in system32"
  else
    fail "$label: the $windows module is in system32" "$(what_is_there)"
  fi
  local saver active
  saver=$(reg_value "$desktop_key" SCRNSAVE.EXE)
  active=$(reg_value "$desktop_key" ScreenSaveActive)
  if same_path "$saver" "$installed" && [ "$active" = 1 ]; then
    pass "$label: Lumiko is the user's screen saver"
  else
    fail "$label: Lumiko is the user's screen saver" "SCRNSAVE.EXE '$saver', ScreenSaveActive '$active'"
  fi
  local entry icon size uninstaller
  entry="$(reg_value "$uninstall_key" DisplayName)|$(reg_value "$uninstall_key" DisplayVersion)|$(reg_value "$uninstall_key" Publisher)"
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
  # 64-bit Windows lists the entry from its own view; none is left in the 32-bit one.
  if [ -n "$view" ]; then
    if reg query "$uninstall_key" >/dev/null 2>&1 && ! bounded 120 "$wine" reg query "$uninstall_key" /reg:32 >/dev/null 2>&1; then
      pass "$label: the entry is in the registry's 64-bit view, none in the 32-bit one"
    else
      fail "$label: the entry is in the registry's 64-bit view, none in the 32-bit one"
    fi
  fi
}

# Uninstalls silently what is installed and checks it is gone, named $1. Only after a complete
# install: otherwise "gone" would prove nothing. Fails when it could not check.
uninstall_after() {
  local label=$1
  if ! present; then
    fail "$label: installed first" "$(what_is_there)"
    return 1
  fi
  run_setup "$program_folder/uninstall.exe" /S
  if [ "$status" = 0 ]; then pass "$label: silent uninstall ends with status 0"; else fail "$label: silent uninstall ends with status 0" "$status"; fi
  if [ ! -e "$system32/Lumiko.scr" ] && [ ! -e "$program_folder" ] &&
     ! reg query "$uninstall_key" >/dev/null 2>&1; then
    pass "$label: the module, the uninstaller and the entry are gone"
  else
    fail "$label: the module, the uninstaller and the entry are gone" "$(what_is_there)"
  fi
}

if [ -n "$setup" ]; then
  for kind in "${kinds[@]}"; do installer_in "$kind"; done
fi
