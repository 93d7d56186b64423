// Runs a saver module in configure mode (/c) and reads its version box from outside, as a user
// sees it: the box's static text. Shared by the backend's tests and lumiko_version_box.exe.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "support/WaitUntil.h"

namespace win32test {

struct VersionBoxRun {
    bool started = false;
    std::wstring text;  // empty when no box showed
    bool ended = false;
    DWORD exitCode = 1;
};

// Starts `module` /c, waits for its box (a minute is far beyond any real start), reads the text,
// presses OK and waits for the module to end.
inline VersionBoxRun RunConfigureMode(const std::wstring& module) {
    VersionBoxRun run;
    std::wstring commandLine = L"\"" + module + L"\" /c";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(module.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return run;
    run.started = true;

    HWND box = nullptr;
    testsupport::WaitUntil(
        [&] {
            HWND candidate = FindWindowW(L"#32770", L"Wygaszacz ekranu Lumiko");
            DWORD owner = 0;
            if (candidate) GetWindowThreadProcessId(candidate, &owner);
            if (candidate && owner == process.dwProcessId) {
                wchar_t text[512] = {};
                GetDlgItemTextW(candidate, 0xFFFF, text, 512);  // the box's static text control
                run.text = text;
                if (!run.text.empty()) box = candidate;
            }
            return box != nullptr;
        },
        std::chrono::seconds(60));
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    run.ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!run.ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

}  // namespace win32test
