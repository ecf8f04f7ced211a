#pragma once
// The signed downloads of make_signed_downloads.sh, made with keys of their own: the folder
// that the test fixture "signed_downloads" made beside the test program when it is fresh
// (ctest makes it before the tests that need it), else one made for this process.

#include <string>

// The folder; its gnupg/ is the keyring of the user the tests play.
const std::string& SignedDownloads();
