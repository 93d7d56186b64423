// The recipes the README gives, read from it as they stand, so a test runs them as written: each
// is the fenced block after a line `<!-- recipe: NAME -->`.
#pragma once

#include <string>

namespace testsupport {

// The block's lines (without the fences), or empty when the README has no recipe of that name.
std::string ReadmeRecipe(const std::string& name);

}  // namespace testsupport
