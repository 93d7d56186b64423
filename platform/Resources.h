// Data built into the program: form descriptions and the pictures they name.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

struct ResourceData {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The embedded resource called `name` (its file name in resources/), or an empty result.
ResourceData FindResource(const std::string& name);

// Tests only: put a resource in place of (or beside) the built-in ones; an empty
// `bytes` removes the override again.
void OverrideResourceForTesting(const std::string& name, const std::string& bytes);

}  // namespace plat
