// The choice of backend at start: by name from the environment, or by what this run needs and
// what can run here.
#include "platform/Backend.h"

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

Backend* chosen = nullptr;

// Every backend this program knows of, built in or not: a name outside it is a typing error.
const char* const kKnownNames[] = {"x11", "wayland", "win32"};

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

bool Known(const std::string& name) {
    for (const char* known : kKnownNames)
        if (name == known) return true;
    return false;
}

const BackendEntry& Preferred(bool needsHostWindows) {
    const std::vector<BackendEntry>& built = BuiltBackends();
    if (needsHostWindows)
        if (const BackendEntry* x11 = Built("x11")) return *x11;
    // With one backend built there is nothing to choose: no probe, no extra connection at start.
    if (built.size() > 1)
        for (const BackendEntry& entry : built)
            if (!entry.usable || entry.usable()) return entry;
    return built.front();
}

}  // namespace

bool ChooseBackend(bool needsHostWindows, std::string& problem) {
    const char* forced = std::getenv("LUMIKO_BACKEND");
    if (forced && *forced) {  // set empty counts as not set
        const BackendEntry* entry = Built(forced);
        if (!entry) {
            problem = std::string("LUMIKO_BACKEND=\"") + forced + "\": " +
                      (Known(forced) ? "this program is built without that backend" : "no such backend") +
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
    if (!chosen) return BuiltBackends().front().instance();
    return *chosen;
}

bool BackendChosen() { return chosen != nullptr; }

}  // namespace plat
