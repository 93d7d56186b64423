// The drawing-surface failures tests ask for; the other hooks live beside what they change
// (OverrideResourceForTesting with the resources, SetParamsForTesting with the command line,
// SetFramePacingForTesting with the frame pacer).
#include "platform/contract/TestHooks.h"

#include <set>

namespace plat {

namespace {
std::set<std::string>& FailNext() {
    static std::set<std::string> steps;
    return steps;
}
}  // namespace

void FailNextForTesting(const char* step) { FailNext().insert(step); }

bool TakeFailureForTesting(const char* step) { return FailNext().erase(step) > 0; }

}  // namespace plat
