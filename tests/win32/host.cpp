// A stand-in for the preview area of the display settings, for checking "Lumiko.scr /p <window>".
//
//   lumiko_preview_host.exe WIDTH HEIGHT STOPFILE
//
// Shows a window with a child "preview area" of WIDTH x HEIGHT filled with green, and prints
//   area <hwnd> <screen x> <screen y> <width> <height>
// on one line (the hwnd in decimal, as the display settings pass it). As soon as a window inside
// the area covers it (and again when the stop file appears) it prints, for each such window,
//   child <class> <client width> <client height> <child style 0/1> <disabled 0/1>
// When the file STOPFILE appears it destroys the area (and with it whatever lives inside it),
// prints "destroyed" and ends with status 0. Without a stop file within a minute it ends with 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const UINT_PTR kPollTimer = 1;
const DWORD kMostMs = 60000;

HWND area = nullptr;
std::wstring stopFile;
DWORD started = 0;
int exitCode = 1;
bool reported = false;

BOOL CALLBACK ReportChild(HWND window, LPARAM onlyCovering) {
    if (GetParent(window) != area) return TRUE;  // only the area's own children
    RECT client{}, areaClient{};
    GetClientRect(window, &client);
    GetClientRect(area, &areaClient);
    if (onlyCovering && (client.right != areaClient.right || client.bottom != areaClient.bottom)) return TRUE;
    reported = true;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    std::printf("child %ls %ld %ld %d %d\n", name, client.right, client.bottom, (style & WS_CHILD) ? 1 : 0,
                (style & WS_DISABLED) ? 1 : 0);
    std::fflush(stdout);
    return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kPollTimer) {
        if (!reported) EnumChildWindows(area, ReportChild, 1);
        if (GetFileAttributesW(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
            KillTimer(window, kPollTimer);
            EnumChildWindows(area, ReportChild, 0);
            DestroyWindow(area);
            std::printf("destroyed\n");
            std::fflush(stdout);
            exitCode = 0;
            // A moment for the preview to see its window go before the host goes too.
            SetTimer(window, kPollTimer + 1, 300, nullptr);
        } else if (GetTickCount() - started > kMostMs) {
            PostQuitMessage(1);
        }
        return 0;
    }
    if (msg == WM_TIMER) {
        PostQuitMessage(exitCode);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(exitCode);
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT STOPFILE\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    stopFile.assign(argv[3], argv[3] + std::strlen(argv[3]));
    started = GetTickCount();

    WNDCLASSW host{};
    host.lpfnWndProc = HostProc;
    host.hInstance = GetModuleHandleW(nullptr);
    host.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    host.lpszClassName = L"LumikoPreviewHost";
    WNDCLASSW areaClass{};
    areaClass.lpfnWndProc = DefWindowProcW;
    areaClass.hInstance = host.hInstance;
    areaClass.hbrBackground = CreateSolidBrush(RGB(0, 255, 0));
    areaClass.lpszClassName = L"LumikoPreviewArea";
    if (!RegisterClassW(&host) || !RegisterClassW(&areaClass)) return 1;

    HWND window = CreateWindowExW(0, host.lpszClassName, L"Lumiko preview host", WS_POPUP | WS_VISIBLE, 40, 40,
                                  width + 40, height + 40, nullptr, nullptr, host.hInstance, nullptr);
    area = CreateWindowExW(0, areaClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, width,
                           height, window, nullptr, host.hInstance, nullptr);
    if (!window || !area) return 1;
    UpdateWindow(window);
    POINT corner{0, 0};
    ClientToScreen(area, &corner);
    std::printf("area %llu %ld %ld %d %d\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(area)),
                corner.x, corner.y, width, height);
    std::fflush(stdout);
    SetTimer(window, kPollTimer, 50, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
