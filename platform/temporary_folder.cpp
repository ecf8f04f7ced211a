/*
 * Ties a uniquely named folder to an object's lifetime: the constructor creates it, the destructor
 * deletes it.
 */
#include "platform/temporary_folder.h"

#include "platform/errors.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

TTemporaryFolder::TTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (base != nullptr && *base != '\0' ? std::string(base) : "/tmp") + "/mksumw-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw Exception("Cannot create a temporary folder in " +
                        pattern.substr(0, pattern.rfind('/')));
    path_ = name.data();
}

TTemporaryFolder::~TTemporaryFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
