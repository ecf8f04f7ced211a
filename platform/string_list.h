#pragma once
// Reading a string list by index, failing with the list's own index error.

#include "platform/errors.h"

#include <string>
#include <vector>

// An index that a string list does not hold.
class EStringListError : public Exception {
public:
    explicit EStringListError(std::size_t index)
        : Exception("List index out of bounds (" + std::to_string(index) + ")") {}
};

// The string at index; throws EStringListError when the list is shorter.
inline const std::string& StringAt(const std::vector<std::string>& list, std::size_t index) {
    if (index >= list.size())
        throw EStringListError(index);
    return list[index];
}
