#pragma once
// A text that should have been a whole number was not one.

#include "platform/errors.h"

#include <string>

class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& text)
        : Exception("'" + text + "' is not a valid integer value") {}
};
