#pragma once
// Stops the fuzz run with a crash that libFuzzer saves, when a reader breaks a rule.

#include <cstdlib>

inline void Require(bool condition) {
    if (!condition)
        std::abort();
}
