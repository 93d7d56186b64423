#include "platform/forms/FormDescription.h"

#include <sstream>

#include "platform/forms/Exceptions.h"

namespace plat {

namespace {

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

[[noreturn]] void Malformed(int line, const char* what) {
    throw Exception("Form description, line " + std::to_string(line) + ": " + what);
}

}  // namespace

bool IsQuoted(const std::string& value) {
    return value.size() >= 2 && value.front() == '\'' && value.back() == '\'';
}

std::string Unquote(const std::string& value) {
    if (!IsQuoted(value)) return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        out += value[i];
        if (value[i] == '\'' && i + 2 < value.size() && value[i + 1] == '\'') ++i;
    }
    return out;
}

FormObject ParseFormDescription(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    std::vector<FormObject> stack;
    FormObject root;
    bool haveRoot = false;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty()) continue;
        if (line.rfind("object ", 0) == 0) {
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) Malformed(lineNo, "object without class");
            FormObject object;
            object.name = Trim(line.substr(7, colon - 7));
            object.className = Trim(line.substr(colon + 1));
            if (object.name.empty() || object.className.empty()) Malformed(lineNo, "empty object name");
            if (haveRoot && stack.empty()) Malformed(lineNo, "second root object");
            stack.push_back(std::move(object));
        } else if (line == "end") {
            if (stack.empty()) Malformed(lineNo, "end without object");
            FormObject done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                stack.back().children.push_back(std::move(done));
            }
        } else {
            std::size_t eq = line.find('=');
            if (eq == std::string::npos || stack.empty()) Malformed(lineNo, "expected a property");
            stack.back().properties.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
        }
    }
    if (!stack.empty() || !haveRoot) Malformed(lineNo, "unterminated object");
    return root;
}

}  // namespace plat
