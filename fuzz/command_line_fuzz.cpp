// SplitCommandLine and SplitProcessCommandLine on arbitrary bytes: they must not crash, and what
// they return must be explainable by the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const plat::AnsiString line(reinterpret_cast<const char*>(data), size);
    const auto params = plat::SplitCommandLine(line);

    std::size_t total = 0;
    for (const auto& param : params) {
        if (param.empty()) std::abort();  // empty parameters are dropped
        total += param.size();
    }
    // Quotes are removed and \" shrinks to one byte: the output never outgrows the input,
    // and every parameter needs at least one input byte plus a separator between neighbours.
    if (total > size) std::abort();
    if (!params.empty() && 2 * params.size() - 1 > size) std::abort();

    // Splitting the whole line drops its first parameter, the program name, and nothing else.
    const auto afterName = plat::SplitProcessCommandLine(line);
    if (params.empty() ? !afterName.empty()
                       : afterName != std::vector<plat::AnsiString>(params.begin() + 1, params.end()))
        std::abort();

    // Without quotes and backslashes the split is a plain split at bytes <= ' '.
    if (line.find_first_of("\"\\") == plat::AnsiString::npos) {
        std::size_t expected = 0;
        bool inParam = false;
        for (unsigned char c : line) {
            const bool blank = c <= ' ';
            if (!blank && !inParam) ++expected;
            inParam = !blank;
        }
        if (params.size() != expected) std::abort();
        for (const auto& param : params)
            for (unsigned char c : param)
                if (c <= ' ') std::abort();
    }
    return 0;
}
