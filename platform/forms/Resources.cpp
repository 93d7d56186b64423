#include "platform/forms/Resources.h"
#include "platform/contract/TestHooks.h"

#include <cstring>
#include <map>

namespace plat {

struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
extern const EmbeddedFile kEmbeddedFiles[];

namespace {
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> overrides;
    return overrides;
}
}  // namespace

ResourceData FindResource(const std::string& name) {
    auto found = Overrides().find(name);
    if (found != Overrides().end())
        return {reinterpret_cast<const unsigned char*>(found->second.data()), found->second.size()};
    for (const EmbeddedFile* file = kEmbeddedFiles; file->name; ++file)
        if (name == file->name) return {file->data, file->size};
    return {};
}

void OverrideResourceForTesting(const std::string& name, const std::string& bytes) {
    if (bytes.empty())
        Overrides().erase(name);
    else
        Overrides()[name] = bytes;
}

}  // namespace plat
