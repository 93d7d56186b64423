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

}  // namespace plat
