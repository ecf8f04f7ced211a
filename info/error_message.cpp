/*
 * Compares character codes, so "failed" gains a full stop while "failed!" stays as it is.
 */
#include "info/error_message.h"

std::string ErrorReportText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}
