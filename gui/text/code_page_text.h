#pragma once
// The program's own 8-bit texts (version strings, downloaded values) as Qt text.
#include <QString>

#include <string>

// Texts are 8-bit in the system's code page, downloaded ones included.
QString CodePageText(const std::string& bytes);
