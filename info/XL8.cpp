/*
 * Hands back the built-in text unchanged, whatever the key.
 */
#include "info/XL8.h"

std::string TranslateText(const std::string& builtInText, const std::string& /*key*/) {
    return builtInText;
}
