#pragma once

#include <string>

// Full path of the running executable, as bytes.
std::string ExecutablePath();
