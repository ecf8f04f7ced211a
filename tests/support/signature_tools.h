#pragma once
// The signature tools' own verdict on a signed download: gpgv, minisign -V and
// signify -V run on the same files as the program checks, with the keys of the signed
// downloads (signed_downloads.h), for tests to hold the program's verdict against.

#include "signature/found_signature.h"

#include <string>
#include <vector>

// What a command writes on standard output and error, then "exit N".
std::string ToolOutput(const std::vector<std::string>& command);

// The output of the signature's own tool on the signature and the file it signs.
std::string ToolVerdict(const TFoundSignature& found);

// The fingerprint of a key of the signed downloads: the user's, or the unknown one.
std::string Fingerprint(const std::string& email);
