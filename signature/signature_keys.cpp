/*
 * Takes the key locations from the environment; a variable set but empty counts as unset, and
 * keyFiles stays empty.
 */
#include "signature/signature_keys.h"

#include <cstdlib>

TSignatureKeys UsersSignatureKeys() {
    TSignatureKeys keys;
    if (const char* home = std::getenv("GNUPGHOME"); home != nullptr && *home != '\0')
        keys.gnupgHome = home;
    else if (const char* userHome = std::getenv("HOME"); userHome != nullptr && *userHome != '\0')
        keys.gnupgHome = std::string(userHome) + "/.gnupg";
    return keys;
}
