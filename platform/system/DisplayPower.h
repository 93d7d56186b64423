// Whether the displays are on, as every backend tells a window: the message Windows sends to a
// window that registered for the console's display state (WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
// a POWERBROADCAST_SETTING for GUID_CONSOLE_DISPLAY_STATE). The X11 backend sends the same message
// from the server's DPMS state.
#pragma once

#include <cstdint>

#include "platform/contract/WinTypes.h"

namespace plat {

// GUID_CONSOLE_DISPLAY_STATE: 0 off, 1 on, 2 dimmed (still seen).
extern const GUID kConsoleDisplayState;
enum TDisplayState : std::uint32_t { dsOff = 0, dsOn = 1, dsDimmed = 2 };

// The display-state change a message carries: true when it is one (and `state` is set).
bool ReadDisplayState(UINT msg, WPARAM wParam, LPARAM lParam, TDisplayState& state);

// The setting as the system lays it out, for a backend or a test to send.
struct TDisplayStateSetting {
    GUID PowerSetting = kConsoleDisplayState;
    DWORD DataLength = sizeof(std::uint32_t);
    std::uint32_t State = dsOn;
    explicit TDisplayStateSetting(TDisplayState state) : State(state) {}
    LPARAM AsLParam() const { return reinterpret_cast<LPARAM>(this); }
};

}  // namespace plat
