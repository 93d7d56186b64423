// The form library's exception class: a message in 8-bit Windows-1250 text.
#pragma once

#include <stdexcept>

#include "platform/contract/WinTypes.h"

namespace plat {

class Exception : public std::runtime_error {
public:
    explicit Exception(const AnsiString& message) : std::runtime_error(message) {}
    AnsiString Message() const { return what(); }
};

// Raised when a picture cannot be converted or decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

}  // namespace plat
