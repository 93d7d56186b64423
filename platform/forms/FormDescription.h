// Form descriptions: the text format in resources/*.dfm that lists a form's properties and its
// components with theirs, in the form library's object/end notation:
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     object Timer1: TTimer
//       Interval = 100
//     end
//   end
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat {

struct FormObject {
    std::string name;       // "Form1", "Image1"
    std::string className;  // "TForm1", "TImage"
    std::vector<std::pair<std::string, std::string>> properties;  // name, raw value text
    std::vector<FormObject> children;
};

// Parses a description; raises plat::Exception on malformed text.
FormObject ParseFormDescription(const std::string& text);

// Helpers for raw property values.
bool IsQuoted(const std::string& value);
std::string Unquote(const std::string& value);  // 'it''s' -> it's

}  // namespace plat
