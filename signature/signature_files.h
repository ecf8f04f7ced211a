#pragma once
// Where a signature is found. For a list L: L itself when it is clearsigned, else a
// detached signature beside it, "L.gpg", "L.sign", "L.sig", "L.asc" or "L.minisig". For
// a download F: "F.sig", "F.asc" or "F.minisig" over the file itself. A file counts as a
// signature by what it holds, not by its name alone: the start of an OpenPGP packet or
// armour, or minisign's and signify's "untrusted comment:" line; a file with a
// signature's name that holds none of those (garbage, a FIFO) is found all the same, so
// that its check can say what is wrong with it. Of each only its first bytes are read,
// and only of a regular file.

#include "signature/found_signature.h"

#include <optional>
#include <string>

// The kind of signature the file at path holds, from its first bytes; nothing when it
// holds none (or is no regular file, or cannot be read).
std::optional<TSignatureKind> DetachedSignatureKind(const std::string& path);

// Whether the file at path is a clearsigned OpenPGP message.
bool IsClearsigned(const std::string& path);

// The signature of the list at listPath: the list itself when clearsigned, else the
// first detached signature beside it.
std::optional<TFoundSignature> SignatureOfList(const std::string& listPath);

// A detached signature beside the file at filePath over the file itself.
std::optional<TFoundSignature> SignatureOverFile(const std::string& filePath);

// When the file at path has a signature's name ("L.gpg", "F.sig", ...) and the file it
// names is beside it, the signature of that file; the file it signs may be a list or any
// other file.
std::optional<TFoundSignature> SignatureFile(const std::string& path);
