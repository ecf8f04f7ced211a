#pragma once
// Keyed message lookup. The program loads no catalogue of messages, so every key
// gives its built-in text.

#include <string>

std::string TranslateText(const std::string& builtInText, const std::string& key);
