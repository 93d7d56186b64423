// The choice of backend at start: by name from the environment, or by what this run needs and
// what can run here.
#include "platform/contract/Backend.h"

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

Backend* chosen = nullptr;
std::vector<std::string> passedOver;

const BackendEntry* Built(const std::string& name) {
    for (const BackendEntry& entry : BuiltBackends())
        if (name == entry.name) return &entry;
    return nullptr;
}

std::string BuiltNames() {
    std::string names;
    for (const BackendEntry& entry : BuiltBackends()) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

const BackendEntry& Preferred(bool needsHostWindows) {
    const std::vector<BackendEntry>& built = BuiltBackends();
    if (needsHostWindows)
        for (const BackendEntry& entry : built)
            if (entry.hostsWindows) return entry;
    // The last one is taken without asking: its Open says why when it cannot run either. So with
    // one backend built there is no probe at all, and X11 after Wayland costs no extra connection.
    passedOver.clear();
    for (std::size_t i = 0; i + 1 < built.size(); ++i) {
        std::string why;
        if (built[i].usable(why)) return built[i];
        if (!why.empty()) passedOver.push_back(why);
    }
    return built.back();
}

}  // namespace

bool ChooseBackend(bool needsHostWindows, std::string& problem) {
    const char* forced = std::getenv("LUMIKO_BACKEND");
    if (forced && *forced) {  // set empty counts as not set
        const BackendEntry* entry = Built(forced);
        if (!entry) {
            problem = std::string("LUMIKO_BACKEND=\"") + forced + "\": " +
                      (KnownBackend(forced) ? "this program is built without that backend" : "no such backend") +
                      " (built: " + BuiltNames() + ")";
            return false;
        }
        chosen = &entry->instance();
        return true;
    }
    chosen = &Preferred(needsHostWindows).instance();
    return true;
}

Backend& CurrentBackend() {
    if (chosen) return *chosen;
    // Asked before any choice (code that runs without TApplication::Initialize): the one the
    // program would choose by itself, found once.
    static Backend& unchosen = Preferred(false).instance();
    return unchosen;
}

bool BackendChosen() { return chosen != nullptr; }

const std::vector<std::string>& PassedOverBackends() { return passedOver; }

}  // namespace plat
