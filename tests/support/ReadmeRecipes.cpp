#include "support/ReadmeRecipes.h"

#include <fstream>

namespace testsupport {

std::string ReadmeRecipe(const std::string& name) {
    std::ifstream readme(std::string(LUMIKO_SOURCE_DIR) + "/README.md");
    const std::string marker = "<!-- recipe: " + name + " -->";
    std::string line, recipe;
    while (std::getline(readme, line) && line != marker) {
    }
    if (!readme || !std::getline(readme, line) || line.rfind("```", 0) != 0) return "";
    while (std::getline(readme, line) && line.rfind("```", 0) != 0) recipe += line + "\n";
    return recipe;
}

}  // namespace testsupport
