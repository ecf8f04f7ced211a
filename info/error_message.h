#pragma once

#include <string>

// The text the error report shows for a failure's message: a "." is appended when
// the message is not empty and its last character's code is greater than that of ".".
std::string ErrorReportText(const std::string& message);
