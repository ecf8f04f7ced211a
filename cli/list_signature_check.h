#pragma once
// --verify-signature: the signature of each list is checked before any listed file is
// hashed. A good signature by a key the user has says who signed on standard error; a
// missing, bad or otherwise wanting one says what is wrong in one line there, and then
// no list is verified.

#include "cli/check_options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The lists to verify when every signature is good: a signature named as a list stands
// for the list it signs. Nothing when one is not.
std::optional<std::vector<std::string>> CheckListSignatures(const TCheckOptions& options,
                                                            std::FILE* err);
