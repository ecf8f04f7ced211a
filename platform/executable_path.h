#pragma once

#include <string>

// Full path of the running executable, as bytes: the path it was started from, also
// after the file there has been replaced or removed.
std::string ExecutablePath();
