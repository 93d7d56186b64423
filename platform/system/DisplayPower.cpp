#include "platform/system/DisplayPower.h"

#include <cstddef>
#include <cstring>

namespace plat {

const GUID kConsoleDisplayState = {0x6FE69556, 0x704A, 0x47A0, {0x8F, 0x24, 0xC2, 0x8D, 0x93, 0x6F, 0xDA, 0x47}};

static_assert(offsetof(TDisplayStateSetting, State) == offsetof(POWERBROADCAST_SETTING, Data),
              "laid out as the system's POWERBROADCAST_SETTING");

bool ReadDisplayState(UINT msg, WPARAM wParam, LPARAM lParam, TDisplayState& state) {
    if (msg != WM_POWERBROADCAST || wParam != PBT_POWERSETTINGCHANGE || !lParam) return false;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
    if (std::memcmp(&setting->PowerSetting, &kConsoleDisplayState, sizeof(GUID)) != 0) return false;
    if (setting->DataLength < sizeof(std::uint32_t)) return false;
    std::uint32_t value = 0;
    std::memcpy(&value, setting->Data, sizeof value);
    state = static_cast<TDisplayState>(value);
    return true;
}

}  // namespace plat
