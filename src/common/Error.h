#pragma once

#include <stdexcept>
#include <string>

namespace norvane {

// An error that ends the command that raised it; the application's error handler shows what().
// The text is Windows-1250, like every text of the core.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number in the sense of TextToNumber.
class ConversionError final : public Error {
public:
    using Error::Error;
};

} // namespace norvane
